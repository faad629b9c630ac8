#!/usr/bin/env node
// The web build's times in headless Chromium (the browser tests' chromium,
// flags and phone shape): the first frame after navigation starts, on a
// first visit and on a visit from the offline cache; then a game played
// to the victory (?autoplay=win) and each frame's work in the page: the
// slowest frame after the boot (the main menu on show), and the cost per
// frame on the board and over the whole run, as bench/game_bench prints
// them for the native headless frame. Times in the page are its own
// clock's (performance.now()).
//
//   node bench/web_timing.mjs [site folder]      (bench/run-web-timing builds and runs it)
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { ARGS, PHONE, buildDir, chromium, findChromium, serve, waitOffline } from '../tests/web/harness.mjs';

const site = resolve(process.argv[2] || buildDir);
const tmp = await mkdtemp(join(tmpdir(), 'trijump-web-timing-'));
const served = await serve(site, 0);
const context = await chromium.launchPersistentContext(join(tmp, 'profile'), {
  executablePath: findChromium(), headless: true, args: ARGS, ...PHONE,
});

function figures(name, samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const mean = samples.reduce((a, b) => a + b, 0) / samples.length;
  const over = samples.filter((ms) => ms > 50).length;
  console.log(`web ${name.padEnd(11)} frames=${samples.length}  us_per_frame=${(mean * 1000).toFixed(0)}  ` +
    `median_us=${(sorted[sorted.length >> 1] * 1000).toFixed(0)}  max_ms=${sorted[sorted.length - 1].toFixed(1)}  ` +
    `frames_over_50ms=${over}`);
}

// The frame number once the page's probe shows what `wanted` asks for.
async function frameWhen(page, wanted) {
  const handle = await page.waitForFunction((source) => {
    const p = window.trijumpProbe;
    return p && (0, eval)('(' + source + ')')(p) ? window.trijumpStats.frames : 0;
  }, wanted.toString(), { timeout: 120000, polling: 'raf' });
  return handle.jsonValue();
}

try {
  await context.addInitScript(() => {
    window.trijumpStats = { frames: 0, slowestFrameMs: 0, longFrames: [], samples: [] };
  });
  const page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (e) => console.error('page: ' + e.message));

  await page.goto(served.url + '?autoplay=win&probe');
  const menu = await frameWhen(page, (p) => p.screen === 'main');
  const first = await page.evaluate(() => window.trijumpStats.firstFrameMs);
  const board = await frameWhen(page, (p) => p.turn);
  const end = await frameWhen(page, (p) => p.screen === 'victory' && p.text);
  const samples = await page.evaluate(() => window.trijumpStats.samples);
  await waitOffline(page);

  // Again from the offline cache, the profile and the compiled code kept.
  await page.goto(served.url + '?probe');
  await frameWhen(page, (p) => p.screen === 'main');
  const cached = await page.evaluate(() => window.trijumpStats.firstFrameMs);

  console.log(`web first frame      first_visit_ms=${first.toFixed(0)}  cached_visit_ms=${cached.toFixed(0)}`);
  // Frame n's work is samples[n - 1]; the first frame is the first visit's.
  figures('after-boot', samples.slice(menu, end));
  figures('board', samples.slice(board - 1, end));
  figures('boot-to-end', samples.slice(0, end));
  const long = samples.map((ms, i) => [i + 1, ms]).filter(([n, ms]) => n > menu && n <= end && ms > 50);
  console.log(`web frames over 50 ms after the boot (frame: ms; the main menu at ${menu}, the board at ${board}, ` +
    `the victory at ${end}): ${long.map(([n, ms]) => `${n}: ${ms.toFixed(0)}`).join(', ') || 'none'}`);
} finally {
  await context.close();
  served.server.close();
  await rm(tmp, { recursive: true, force: true });
}
