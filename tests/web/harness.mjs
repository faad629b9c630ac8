// What every browser test starts from: the web build folder, a server of
// its own on a free port, and Debian's chromium (or the one named by
// TRIJUMP_CHROMIUM) driven by playwright-core, with a fresh profile folder.
import { mkdtemp, rm, cp } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname, delimiter } from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from '../../tools/serve-web.mjs';

export { chromium, serve };

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../..');
export const buildDir = resolve(process.env.TRIJUMP_WEB_BUILD || join(root, 'build-web', 'site'));

export function findChromium() {
  const named = process.env.TRIJUMP_CHROMIUM;
  if (named) return named;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = join(dir, name);
      if (existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH: install Debian\'s chromium or set TRIJUMP_CHROMIUM');
}

// Without the background-networking flags Chromium keeps calling out to a
// closed network; SwiftShader gives WebGL without a GPU. Not --disable-gpu:
// it moves the page's compositing onto the CPU as well, and a page drawing
// every frame then holds up the service worker's update check for a minute.
export const ARGS = ['--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'];

export const WIN = '?autoplay=win&seed=1';
// The game's own words, its spelling of the plural included.
export const VICTORY = /You solved the triangle\s+in (\d+) attem(?:pt|ps)!/;

// Waits for the end line of an ?autoplay run; answers the attempts it names.
export async function playToVictory(page) {
  await page.waitForFunction(() => /solved the triangle|--autoplay:|could not start/.test(
    document.getElementById('status').textContent), null, { timeout: 90000 });
  const status = await page.textContent('#status');
  if (!VICTORY.test(status)) throw new Error('no victory: ' + status);
  return Number(status.match(VICTORY)[1]);
}

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const TABLET = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// A test's own world: a copy of the build it may change, its server, and a
// persistent browser profile (what installability and the offline cache
// need). close() takes all of it away.
export async function open(t, contextOptions = PHONE) {
  const tmp = await mkdtemp(join(tmpdir(), 'trijump-web-'));
  const site = join(tmp, 'site');
  await cp(buildDir, site, { recursive: true });
  let served = await serve(site, 0);
  const context = await chromium.launchPersistentContext(join(tmp, 'profile'), {
    executablePath: findChromium(), headless: true, args: ARGS, ...contextOptions,
  });
  const logs = [];
  const world = {
    tmp, site, context, logs,
    get url() { return served.url; },
    async page(query = '') {
      const page = context.pages()[0] || await context.newPage();
      watch(page);
      await page.goto(served.url + query);
      return page;
    },
    async stopServer() {
      await new Promise((ok) => served.server.close(ok));
    },
    async restartServer() {
      served = await serve(site, 0);
    },
    async close() {
      await context.close().catch(() => {});
      await new Promise((ok) => served.server.close(ok)).catch(() => {});
      await rm(tmp, { recursive: true, force: true });
    },
  };
  const watched = new WeakSet();
  function watch(page) {
    if (watched.has(page)) return;
    watched.add(page);
    page.on('console', (m) => logs.push(m.text()));
    page.on('pageerror', (e) => logs.push('pageerror: ' + e.message));
  }
  context.on('page', watch);
  t.after(() => world.close());
  return world;
}

// Rewrites the copied build's sw.js as the build does after a change.
export function restamp(site) {
  execFileSync('cmake', ['-DDIR=' + site, '-DTEMPLATE=' + join(root, 'web/sw.js.in'),
    '-P', join(root, 'cmake/StampServiceWorker.cmake')]);
}

// Waits until the page's service worker controls it and its cache is full.
export async function waitOffline(page) {
  await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((ok) => navigator.serviceWorker.addEventListener('controllerchange', ok, { once: true }));
    }
    return reg.active.scriptURL;
  });
}

// Waits until an async condition run in the page holds (waitForFunction
// does not wait for a promise's value).
export async function until(page, condition, arg, timeoutMs = 20000) {
  await page.evaluate(async ({ source, arg, timeoutMs }) => {
    const check = (0, eval)('(' + source + ')');
    const end = Date.now() + timeoutMs;
    while (!(await check(arg))) {
      if (Date.now() > end) throw new Error('timed out waiting for ' + source);
      await new Promise((ok) => setTimeout(ok, 50));
    }
  }, { source: condition.toString(), arg, timeoutMs });
}

// The RGBA pixels of a screenshot (8-bit RGB or RGBA PNG, as Chromium
// writes them), to check what the game drew.
export function decodePng(buf) {
  const { inflateSync } = zlib;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  for (let i = 8; i < buf.length;) {
    const len = buf.readUInt32BE(i);
    const type = buf.toString('latin1', i + 4, i + 8);
    const body = buf.subarray(i + 8, i + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) throw new Error('unexpected PNG');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(body);
    i += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const px = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? row[x - channels] : 0, b = prev[x], c = x >= channels ? prev[x - channels] : 0;
      let p = 0;
      if (f === 1) p = a;
      else if (f === 2) p = b;
      else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[x] = (row[x] + p) & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) px[(y * width + x) * 4 + k] = row[x * channels + k];
      px[(y * width + x) * 4 + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
    prev = row;
  }
  return { width, height, pixel: (x, y) => [...px.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)] };
}

// How many different colours (to 4 bits a channel) a rectangle holds:
// a blank or one-colour picture has one or two.
export function colours(img, x0, y0, x1, y1) {
  const seen = new Set();
  const step = Math.max(1, Math.floor((x1 - x0) / 64));
  for (let y = y0; y < y1; y += step) {
    for (let x = x0; x < x1; x += step) {
      const [r, g, b] = img.pixel(x, y);
      seen.add((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
    }
  }
  return seen.size;
}

// What the game shows, as it tells a page opened with ?probe
// (window.trijumpProbe: the screen, its buttons once still, the board's
// turn and next winning jump, the end text; points in CSS pixels), once
// `wanted` holds for it.
export async function probeWhen(page, wanted, timeoutMs = 30000) {
  try {
    const handle = await page.waitForFunction((source) => {
      const p = window.trijumpProbe;
      return p && (0, eval)('(' + source + ')')(p) ? p : null;
    }, wanted.toString(), { timeout: timeoutMs, polling: 'raf' });
    return await handle.jsonValue();
  } catch (e) {
    const last = await page.evaluate(() => JSON.stringify(window.trijumpProbe)).catch(() => 'none');
    throw new Error(`the game never showed ${wanted}; it last showed ${last}`, { cause: e });
  }
}

// A finger's tap, and a few of the game's frames after it: the game reads
// its first finger only, so a tap that came before the last one had gone
// would not count, as for a player.
export async function tap(page, [x, y]) {
  const frames = await page.evaluate(() => window.trijumpStats.frames);
  await page.touchscreen.tap(x, y);
  await page.waitForFunction((n) => window.trijumpStats.frames > n + 3, frames);
}

// From the boot to a game on the board through taps on Play (and on Go when
// the tutorial shows): answers the probe once the game asks for a peg.
export async function tapIntoGame(page) {
  await tap(page, (await probeWhen(page, (p) => p.screen === 'main' && p.play)).play);
  const next = await probeWhen(page, (p) => (p.screen === 'tutorial' && p.go) || p.attempt);
  if (!next.attempt) await tap(page, next.go);
  return probeWhen(page, (p) => p.turn === 'source' && p.move);
}

// Plays the board out through taps on the solver's jumps, each peg and then
// its hole; answers the end screen's text.
export async function tapToTheEnd(page) {
  for (;;) {
    const p = await probeWhen(page, (p) => (p.turn === 'source' && p.move) || ((p.screen === 'victory' ||
      p.screen === 'gameover') && p.text));
    if (p.text) return p.text;
    await tap(page, p.move.from);
    const target = await probeWhen(page, (p) => p.turn === 'target');
    await tap(page, target.move.to);
    await probeWhen(page, (p) => p.turn !== 'target');
  }
}
