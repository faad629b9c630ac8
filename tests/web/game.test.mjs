// The game itself in the page: a touch-only phone plays from the boot to the
// victory through the same taps as --autoplay, the pictures are there at a
// phone's and a tablet's shape and after the viewport changes mid-game,
// attempts survive a reload, a damaged profile is logged and played past,
// and the game plays offline after one visit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, until, waitOffline, decodePng, colours, PHONE, TABLET } from './harness.mjs';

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

test('a touch-only phone plays to the victory, and again offline with its attempts kept', async (t) => {
  const w = await open(t, PHONE);
  const page = await w.page(WIN);
  assert.equal(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), true);
  assert.equal(await playToVictory(page), 1);
  await checkPicture(page, PHONE);
  await waitOffline(page);
  await w.stopServer();
  await w.context.setOffline(true);
  await page.reload();
  assert.equal(await playToVictory(page), 2, 'the attempt survived the reload');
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
  assert.ok(w.logs.some((l) => /profiles\.dat|clProfileManager.*Exception/.test(l)),
    'the failed load is logged:\n' + w.logs.join('\n'));
});

test('the keys the game takes stay with the game: no scrolling, no page focus moving', async (t) => {
  const w = await open(t, { viewport: { width: 800, height: 600 } });
  const page = await w.page('?seed=1');
  // The game sizes the canvas to the page once its listeners are in place
  // (a canvas is 300 pixels wide before that).
  await page.waitForFunction(() => document.getElementById('canvas').width === 800, null, { timeout: 60000 });
  // Heard after the game's own listener, which was there first.
  await page.evaluate(() => {
    window.seen = [];
    window.addEventListener('keydown', (e) => {
      if (e.key !== 'Shift') window.seen.push([e.shiftKey ? 'Shift+' + e.key : e.key, e.defaultPrevented]);
    });
  });
  const taken = ['ArrowDown', 'ArrowUp', 'ArrowLeft', 'ArrowRight', 'Tab', 'Shift+Tab', 'Enter', ' '];
  for (const key of taken) await page.keyboard.press(key === ' ' ? 'Space' : key);
  await page.keyboard.press('a');
  const seen = await page.evaluate(() => window.seen);
  assert.deepEqual(seen, [...taken.map((k) => [k, true]), ['a', false]]);
  assert.equal(await page.evaluate(() => window.scrollY), 0);
});
