// The page as an app: installable, offline after one visit, a new build
// replacing the cached one, the back gesture as Escape, a message instead
// of a blank page when the browser lacks what the game needs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { appendFile } from 'node:fs/promises';
import { join } from 'node:path';
import { open, restamp, until, waitOffline } from './harness.mjs';

test('the manifest is installable', async (t) => {
  const w = await open(t);
  const page = await w.page();
  await waitOffline(page);
  const cdp = await w.context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512', '512x512']);
});

test('the page keeps the browser gestures off the game', async (t) => {
  const w = await open(t);
  const page = await w.page();
  const style = await page.evaluate(() => {
    const s = getComputedStyle(document.body);
    const c = getComputedStyle(document.getElementById('canvas'));
    return { touch: c.touchAction, overscroll: s.overscrollBehaviorY, select: s.userSelect,
      overflow: s.overflow, viewport: document.querySelector('meta[name=viewport]').content };
  });
  assert.equal(style.touch, 'none');
  assert.equal(style.overscroll, 'none');
  assert.equal(style.select, 'none');
  assert.equal(style.overflow, 'hidden');
  assert.match(style.viewport, /user-scalable=no/);
  const prevented = await page.evaluate(() => {
    const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    document.getElementById('canvas').dispatchEvent(e);
    return e.defaultPrevented;
  });
  assert.equal(prevented, true, 'a long press opens no menu');
});

test('every byte comes from our origin', async (t) => {
  const w = await open(t);
  const origins = new Set();
  w.context.on('request', (r) => origins.add(new URL(r.url()).origin));
  const page = await w.page();
  await waitOffline(page);
  assert.deepEqual([...origins], [new URL(w.url).origin]);
});

test('the back gesture sends Escape and stays on the page', async (t) => {
  const w = await open(t);
  const page = await w.page();
  await page.evaluate(() => {
    window.escapes = 0;
    window.addEventListener('keydown', (e) => { if (e.key === 'Escape') window.escapes++; });
  });
  for (const n of [1, 2]) {
    await page.goBack();
    await page.waitForFunction((k) => window.escapes === k, n);
  }
  assert.equal(new URL(page.url()).origin, new URL(w.url).origin);
});

test('after one visit the page loads with the network gone', async (t) => {
  const w = await open(t);
  let page = await w.page();
  await waitOffline(page);
  await w.stopServer();
  await w.context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => document.getElementById('canvas').width > 0 &&
    document.getElementById('message').hidden);
  const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
  assert.equal(controlled, true);
});

test('a new build replaces the cached one', async (t) => {
  const w = await open(t);
  const page = await w.page();
  await waitOffline(page);
  const before = await page.evaluate(() => caches.keys());
  assert.equal(before.length, 1);
  await appendFile(join(w.site, 'style.css'), '\n/* a new build */\n');
  restamp(w.site);
  // When the browser looks again on its own is its choice (at the latest a
  // day on): ask now, as it does on a later visit, with the game running.
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  await until(page, async (old) => { const k = await caches.keys(); return k.length === 1 && k[0] !== old; }, before[0]);
  // The page's own requests now get the new build's files.
  const css = await page.evaluate(async () => (await fetch('style.css')).text());
  assert.match(css, /a new build/);
});

test('a browser without WebAssembly gets a line, not a blank page', async (t) => {
  const w = await open(t);
  await w.context.addInitScript(() => { delete window.WebAssembly; });
  const page = await w.page();
  await page.waitForSelector('#message:not([hidden])');
  assert.match(await page.textContent('#message'), /WebAssembly/);
});

test('a browser without WebGL gets a line, not a blank page', async (t) => {
  const w = await open(t);
  await w.context.addInitScript(() => {
    HTMLCanvasElement.prototype.getContext = () => null;
  });
  const page = await w.page();
  await page.waitForSelector('#message:not([hidden])');
  assert.match(await page.textContent('#message'), /WebGL/);
});
