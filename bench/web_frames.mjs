// The web build's frames in headless chromium: a phone plays from the boot
// to the victory (?autoplay=win), and every animation-frame callback of the
// page is timed. Prints the slowest callbacks with their frame numbers, so
// that the boot's long frames stand apart from the game's, beside the 50 ms
// the browser's frames must stay under after the boot.
//
//   bench/run-web-frames      (builds build-web/site first)
import { open, PHONE } from '../tests/web/harness.mjs';

const cleanups = [];
const t = { after: (fn) => cleanups.push(fn) };
const w = await open(t, PHONE);
try {
  const page = w.context.pages()[0] || await w.context.newPage();
  await page.addInitScript(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.__frameMs = [];
    window.requestAnimationFrame = (callback) => raf((stamp) => {
      const start = performance.now();
      callback(stamp);
      window.__frameMs.push(performance.now() - start);
    });
  });
  await page.goto(w.url + '?autoplay=win&seed=1');
  await page.waitForFunction(() => /solved the triangle|--autoplay:|could not start/.test(
    document.getElementById('status').textContent), null, { timeout: 120000 });
  const status = (await page.textContent('#status')).replace(/\s+/g, ' ');
  const ms = await page.evaluate(() => window.__frameMs);
  const slowest = ms.map((m, i) => [m, i + 1]).sort((a, b) => b[0] - a[0]).slice(0, 8);
  console.log(`web      ${status}`);
  console.log(`web      frames=${ms.length} slowest_ms: ` + slowest.map(([m, i]) => `${m.toFixed(1)}@${i}`).join(' '));
  const late = ms.slice(120).filter((m) => m > 50).length;
  console.log(`web      frames_over_50ms_after_frame_120=${late} (goal 0)`);
} finally {
  for (const fn of cleanups) await fn();
}
