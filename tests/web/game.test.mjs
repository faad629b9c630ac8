// The game itself in the page: a touch-only phone plays from the boot to the
// victory through the browser's own taps, the pictures are there at a
// phone's and a tablet's shape and after the viewport changes mid-game,
// the game keeps clear of a notch, attempts survive a reload, and the game
// plays offline after one visit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, waitOffline, decodePng, colours, probeWhen, tap, tapIntoGame, tapToTheEnd, playToVictory,
  VICTORY, WIN, PHONE, TABLET } from './harness.mjs';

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
