// The page's main-loop work per animation frame in a room, as the page measures it itself
// (the pass_ms it keeps around each main-loop pass): headless chromium with software WebGL,
// the bot playing, unthrottled and with the CPU slowed by DevTools. A benchmark: it prints
// figures and asserts nothing. Run by scripts/web_frame.sh.
//   node bench/web/frame.mjs [ROOM] [RUNS] [FRAMES]   (PELMAXO_WEB_SIZE=WxH, PELMAXO_WEB_SCALE=N)
import { launch } from '../../tests/web/cdp.mjs';
import { serve } from '../../tests/web/page.mjs';

const room = process.argv[2] || 'game_play';
const runs = Number(process.argv[3] || 3);
const frames = Number(process.argv[4] || 900);
// Start-up frames left out (pictures upload, the room settles); 0 keeps them.
const warm = Number(process.env.PELMAXO_WEB_WARM ?? 300);
const [width, height] = (process.env.PELMAXO_WEB_SIZE || '360x640').split('x').map(Number);
// Device pixels per CSS pixel: a phone's 3 gives the page's canvas every one of them.
const scale = Number(process.env.PELMAXO_WEB_SCALE || 1);
const server = await serve();
const base = server.base;

// One page load: p50 and p95 of the work per animation frame over frames warm..frames.
async function measure(rate) {
  const tab = await launch({ width, height });
  try {
    await tab.send('Page.enable');
    await tab.send('Emulation.setDeviceMetricsOverride',
                   { width, height, deviceScaleFactor: scale, mobile: true });
    await tab.send('Emulation.setCPUThrottlingRate', { rate });
    await tab.send('Page.navigate', { url: `${base}?seed=1&room=${room}&bot=1&ads=none` });
    const at = (n) => tab.until(() => tab.evaluate(`(window.pelmaxoFrames || 0) >= ${n}`),
                                600000, `frame ${n}`);
    if (warm > 0) {
      await at(warm);
      await tab.evaluate('Module._pelmaxo_frame_work_reset()');
    }
    await at(frames);
    const work = [];
    for (const p of [0.5, 0.95]) work.push(await tab.evaluate(`Module._pelmaxo_frame_work_ms(${p})`));
    return work;
  } finally {
    await tab.close();
  }
}

const fmt = (v) => v.map((x) => x.toFixed(2)).join(' ');
try {
  for (const rate of [1, 4]) {
    const p50 = [], p95 = [];
    for (let i = 0; i < runs; ++i) {
      const [a, b] = await measure(rate);
      p50.push(a);
      p95.push(b);
    }
    console.log(`page ${room} (bot, ${width}x${height} at ${scale}x, frames ${warm}-${frames}), CPU rate ${rate}: ` +
                `main-loop work per animation frame p50 ${fmt(p50)} ms, p95 ${fmt(p95)} ms`);
  }
} finally {
  await server.stop();
}
