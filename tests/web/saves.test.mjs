// The game's saves and the page's life: a damaged profile is logged and
// played past, a hidden page pauses the game, and an attempt saved right
// before the tab closes is there on the next visit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { open, until, probeWhen, tap, tapIntoGame, playToVictory, WIN, PHONE } from './harness.mjs';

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

// The phone locked, the tab hidden or the window left: the game pauses,
// and Continue takes it back to the board.
test('a hidden or left page pauses the game', async (t) => {
  const w = await open(t, PHONE);
  const page = await w.page('?probe');
  await tapIntoGame(page);
  const ways = {
    hidden: () => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    },
    blurred: () => window.dispatchEvent(new Event('blur')),
  };
  for (const [name, lose] of Object.entries(ways)) {
    await page.evaluate(lose);
    const paused = await probeWhen(page, (p) => p.screen === 'pause' && p.continue);
    await tap(page, paused.continue);
    await probeWhen(page, (p) => p.screen === 'none' && p.turn === 'source').catch((e) => {
      throw new Error(name + ': ' + e.message);
    });
    if (name === 'hidden') {
      await page.evaluate(() => {
        delete document.visibilityState;
        delete document.hidden;
      });
    }
  }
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
