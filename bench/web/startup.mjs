// The page's start-up in headless chromium, a measurement rather than a test: for each run the
// first paint of the page (its loading bar) and the end of the animation frame that first drew
// the home screen (the first frame past the trace's room line), both from the navigation's
// start, unthrottled and with the CPU slowed fourfold through DevTools; then the files' sizes as
// served and gzipped. Run by scripts/web_perf.sh.
//   node bench/web/startup.mjs DIR RUNS
import { readFile, readdir } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { join, resolve } from 'node:path';
import { launch } from '../../tests/web/cdp.mjs';
import { serve } from '../../tests/web/page.mjs';

const root = resolve(process.argv[2] || 'build-web/web');
const runs = Number(process.argv[3] || 5);
const server = await serve(root);
const base = server.base;

// The page counts its frames into window.pelmaxoFrames after each animation frame's work: this
// keeps the time of each count.
const frameClock = `Object.defineProperty(window, 'pelmaxoFrames', {
  set(v) { this.pelmaxoCount = v; (this.pelmaxoFrameTimes ||= []).push([v, performance.now()]); },
  get() { return this.pelmaxoCount; } });`;

// One page load: milliseconds from the navigation's start to the first paint and to home.
async function once(rate) {
  const tab = await launch({ width: 390, height: 844 });
  try {
    let entered = null;  // the frame the home screen was entered on
    tab.on((method, p) => {
      if (method !== 'Runtime.consoleAPICalled') return;
      const text = p.args.map((a) => a.value ?? '').join(' ');
      if (entered === null && text.startsWith('trace ') && text.includes('"name":"home"'))
        entered = JSON.parse(text.slice(6)).f;
    });
    await tab.send('Runtime.enable');
    await tab.send('Page.enable');
    await tab.send('Page.addScriptToEvaluateOnNewDocument', { source: frameClock });
    await tab.send('Emulation.setDeviceMetricsOverride',
                   { width: 390, height: 844, deviceScaleFactor: 1, mobile: true });
    if (rate > 1) await tab.send('Emulation.setCPUThrottlingRate', { rate });
    await tab.send('Page.navigate', { url: base + '?trace=1&seed=1' });
    const drawn = () => tab.evaluate(`((window.pelmaxoFrameTimes || [])
      .find(([n]) => n > ${entered}) || [0, null])[1]`);
    await tab.until(async () => entered !== null && (await drawn()) !== null, 120000,
                    'the home screen');
    const paint = await tab.evaluate(`(performance.getEntriesByType('paint')
      .find((e) => e.name === 'first-contentful-paint') || {startTime: NaN}).startTime`);
    return { paint, home: await drawn() };
  } finally {
    await tab.close();
  }
}

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor((v.length - 1) / 2)];
for (const rate of [1, 4]) {
  const got = [];
  for (let i = 0; i < runs; ++i) got.push(await once(rate));
  const line = (k) => got.map((g) => g[k].toFixed(0)).join(' ');
  console.log(`cpu x${rate}, ${runs} runs: first paint ms ${line('paint')} (median ` +
              `${median(got.map((g) => g.paint)).toFixed(0)}); home ms ${line('home')} (median ` +
              `${median(got.map((g) => g.home)).toFixed(0)})`);
}
for (const name of (await readdir(root)).sort()) {
  const body = await readFile(join(root, name));
  console.log(`${name}: ${body.length} bytes, ${gzipSync(body, { level: 9 }).length} gzipped`);
}
await server.stop();
