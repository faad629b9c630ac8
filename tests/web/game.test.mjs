// The game itself in the page: a touch-only phone plays from the boot to the
// victory through the browser's own taps, the pictures are there at a
// phone's and a tablet's shape and after the viewport changes mid-game,
// the game keeps clear of a notch, a hidden page pauses the game, attempts
// survive a reload and a tab closed right after a game starts, a damaged
// profile is logged and played past, and the game plays offline after one
// visit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, until, waitOffline, decodePng, colours, probeWhen, tap, tapIntoGame, tapToTheEnd,
  PHONE, TABLET } from './harness.mjs';

const WIN = '?autoplay=win&seed=1';
// The game's own words, its spelling of the plural included.
const VICTORY = /You solved the triangle\s+in (\d+) attem(?:pt|ps)!/;

async function playToVictory(page) {
  await page.waitForFunction(() => /solved the triangle|--autoplay:|could not start/.test(
    document.getElementById('status').textContent), null, { timeout: 90000 });
  const status = await page.textContent('#status');
  assert.match(status, VICTORY, status);
  return Number(status.match(VICTORY)[1]);
}

// The picture is the canvas at the device's pixels, and the game drew in
// the middle of it.
async function checkPicture(page, shape) {
  const img = decodePng(await page.screenshot());
  assert.equal(img.width, shape.viewport.width * shape.deviceScaleFactor);
  assert.equal(img.height, shape.viewport.height * shape.deviceScaleFactor);
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  assert.deepEqual(canvas, [img.width, img.height], 'canvas backed at devicePixelRatio');
  const w = img.width, h = img.height;
  assert.ok(colours(img, w / 4 | 0, h / 4 | 0, 3 * w / 4 | 0, 3 * h / 4 | 0) > 20, 'the middle is drawn');
}

test('a touch-only phone plays to the victory through taps, and again offline with its attempts kept', async (t) => {
  const w = await open(t, PHONE);
  const page = await w.page('?probe');
  assert.equal(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), true);
  await tapIntoGame(page);
  const text = await tapToTheEnd(page);
  assert.match(text, VICTORY);
  assert.equal(Number(text.match(VICTORY)[1]), 1);
  await checkPicture(page, PHONE);
  await waitOffline(page);
  await w.stopServer();
  await w.context.setOffline(true);
  await page.reload();
  // A game started offline counts on from the saved attempt.
  assert.equal((await tapIntoGame(page)).attempt, 2, 'the attempt survived the reload');
});

test('a tablet plays to the victory, and the picture follows a resize mid-game', async (t) => {
  const w = await open(t, TABLET);
  const page = await w.page(WIN);
  await page.waitForFunction(() => document.getElementById('canvas').width > 0);
  await page.setViewportSize(PHONE.viewport);
  await playToVictory(page);
  await checkPicture(page, { ...TABLET, viewport: PHONE.viewport });
});

// The save folder's store, as emscripten's IDBFS keeps it: one record a
// file, keyed by its path.
function profileRecord(damage) {
  return new Promise((ok, fail) => {
    const req = indexedDB.open('/save');
    req.onerror = () => fail(req.error);
    req.onsuccess = () => {
      const db = req.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); ok(false); return; }
      const tx = db.transaction('FILE_DATA', 'readwrite');
      const store = tx.objectStore('FILE_DATA');
      const get = store.get('/save/profiles.dat');
      let found = false;
      get.onsuccess = () => {
        found = !!get.result;
        if (found && damage) {
          get.result.contents = new Uint8Array([0xde, 0xad, 0xbe, 0xef, 1, 2, 3]);
          store.put(get.result, '/save/profiles.dat');
        }
      };
      tx.oncomplete = () => { db.close(); ok(found); };
      tx.onerror = () => fail(tx.error);
    };
  });
}

test('a damaged profile is logged and the game plays on', async (t) => {
  const w = await open(t, PHONE);
  const page = await w.page(WIN);
  await until(page, profileRecord, false, 60000);
  // Damaged from another page of the site, once the game's page is gone
  // and cannot write its own copy back.
  await page.goto(w.url + 'manifest.webmanifest');
  assert.equal(await page.evaluate(profileRecord, true), true);
  w.logs.length = 0;
  await page.goto(w.url + WIN);
  assert.equal(await playToVictory(page), 1, 'the damaged profile counts as a new one');
  assert.ok(w.logs.some((l) => /^clProfileManager::mLoadData -> Exception: .*\/save\/profiles\.dat/.test(l)),
    'the failed load is logged:\n' + w.logs.join('\n'));
});

// The screen's notch and home bar (the page's env(safe-area-inset-*), set
// here through the custom properties they feed, as a phone would give
// them) take their strips off the game mid-game: the bars fill them, and
// the top bar's pause button moves below the notch.
test('the game moves clear of the safe-area insets', async (t) => {
  const w = await open(t, PHONE);
  const page = await w.page('?probe');
  const before = await tapIntoGame(page);
  assert.ok(before.pause[1] < 47, 'without a notch the pause button sits in the top strip: ' + before.pause);
  await page.addStyleTag({ content: ':root { --safe-top: 47px; --safe-bottom: 34px; }' });
  await page.waitForFunction(() => window.trijumpArea.y === 47 && window.trijumpArea.height === 844 - 47 - 34);
  const after = await probeWhen(page, (p) => p.pause && p.pause[1] > 47 + 10);
  assert.ok(after.pause[1] < 844 / 4, 'the pause button stays at the top: ' + after.pause);
  const img = decodePng(await page.screenshot());
  const bar = [22, 14, 9];
  for (const y of [0, 47 * 3 - 2, img.height - 34 * 3 + 1, img.height - 1]) {
    for (const x of [0, img.width / 2, img.width - 1]) assert.deepEqual(img.pixel(x, y), bar, `bar at ${x},${y}`);
  }
  assert.ok(colours(img, 0, 47 * 3 + 4, img.width, 47 * 3 + 200) > 5, 'the game starts below the notch');
  // A tap under the notch is no tap on the game; the board still plays.
  await tap(page, [after.pause[0], 20]);
  assert.match(await tapToTheEnd(page), VICTORY);
});

// The phone locked or the tab hidden: the game pauses.
test('a hidden page pauses the game', async (t) => {
  const w = await open(t, PHONE);
  const page = await w.page('?probe');
  await tapIntoGame(page);
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await probeWhen(page, (p) => p.screen === 'pause');
});

// The tab closed the moment the game has counted its attempt (saved as the
// game starts): the next visit counts on from it.
test('an attempt saved right before the tab closes is there on the next visit', async (t) => {
  const w = await open(t, PHONE);
  let page = await w.page('?probe');
  await tap(page, (await probeWhen(page, (p) => p.screen === 'main' && p.play)).play);
  await tap(page, (await probeWhen(page, (p) => p.screen === 'tutorial' && p.go)).go);
  await probeWhen(page, (p) => p.attempt === 1);
  await page.close();
  page = await w.context.newPage();
  await page.goto(w.url + '?probe');
  assert.equal((await tapIntoGame(page)).attempt, 2);
});
