// The page in a real browser: Debian's chromium, headless, on the files scripts/web.sh builds
// (build-web/web, or the folder PELMAXO_WEB_DIR names). Run by scripts/web_test.sh.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import * as page from './page.mjs';

const { shots } = page;
let server;

before(async () => {
  server = await page.serve();
  await mkdir(shots, { recursive: true });
});
after(() => server.stop());

const open = (query, size) => page.open(server.base, query, size);
const attach = (tab, query, size) => page.attach(tab, server.base, query, size);

test('the page reaches the home screen with no console error', async () => {
  const tab = await open('?trace=1&seed=1');
  try {
    const first = await tab.until(() => tab.evaluate('(window.pelmaxoFrames || 0) > 0'), 60000,
                                  'the first frame');
    await tab.until(() => tab.rooms().includes('home'), 60000, 'the home screen');
    const home = Date.now() - tab.started;
    console.log(`# first frame after ${first} ms, home after ${home} ms`);
    assert.deepEqual(tab.rooms().slice(0, 2), ['init', 'home']);
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
  }
});

test('a tap on play leads from home to the first play room through the fade', async () => {
  const tab = await open('?trace=1&seed=1');
  try {
    await tab.until(() => tab.rooms().includes('home'), 60000, 'the home screen');
    await new Promise((r) => setTimeout(r, 1000));
    // The play button stands at (360, 470) of the 720x1280 screen: half that on a 360x640 page.
    await tab.tap(180, 235);
    await tab.until(() => tab.rooms().length > 2, 20000, 'the room after home');
    assert.equal(tab.rooms()[2], 'game_playHD');
    const entered = tab.trace.find((l) => l.ev === 'room' && l.name === 'game_playHD').f;
    const tapped = tab.trace.find((l) => l.ev === 'room' && l.name === 'home').f;
    assert.ok(entered - tapped > 30, 'the fade takes its frames');
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
  }
});

test('a finger on each half spreads the pair, and it snaps back when they lift', async () => {
  const tab = await open('?trace=1&seed=1&room=room0&watch=player_left&watch=player_right');
  const x = (kind) => tab.trace.filter((l) => l.ev === 'pos' && l.kind === kind).at(-1).x;
  try {
    await tab.until(() => tab.trace.some((l) => l.ev === 'pos'), 60000, 'the pair');
    await new Promise((r) => setTimeout(r, 500));
    const [left, right] = [x('player_left'), x('player_right')];
    await tab.send('Input.dispatchTouchEvent', {
      type: 'touchStart', touchPoints: [{ x: 50, y: 450, id: 1 }, { x: 310, y: 450, id: 2 }] });
    await tab.until(() => x('player_left') < left - 150 && x('player_right') > right + 150, 5000,
                    'the pair spread');
    await tab.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await tab.until(() => x('player_left') === left && x('player_right') === right, 5000,
                    'the pair back at rest');
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
  }
});

test('a hidden page holds the game, and it goes on when the page is back', async () => {
  const tab = await open('?trace=1&seed=1&room=game_playHD&ads=none');
  // Headless, a tab stays in sight: the page is told it is hidden as a browser tells it.
  const show = (hidden) => tab.evaluate(
      `Object.defineProperty(document, 'hidden', {value: ${hidden}, configurable: true});
       document.dispatchEvent(new Event('visibilitychange'))`);
  const frames = () => tab.evaluate('window.pelmaxoFrames || 0');
  try {
    await tab.until(() => tab.rooms().includes('game_playHD'), 60000, 'the play room');
    await show(true);
    const held = await frames();
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(await frames(), held, 'no frame while hidden');
    await show(false);
    await tab.until(async () => (await frames()) > held + 30, 5000, 'frames again');
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
  }
});

test('a score saved in play survives a reload, through the browser storage', async () => {
  const tab = await open('?trace=1&seed=1&room=game_play&ads=none');
  try {
    // Left alone, the pair dies within seconds, and each run's score is saved.
    await tab.until(() => tab.trace.some((l) => l.ev === 'save' && l.file === 'score.ini'), 60000,
                    'a saved score');
    await new Promise((r) => setTimeout(r, 1000));  // the write into IndexedDB finishes
    const saved = tab.trace.filter((l) => l.ev === 'save' && l.file === 'score.ini').at(-1).value;
    tab.trace = [];
    await tab.send('Page.reload');
    await tab.until(() => tab.rooms().includes('game_play'), 60000, 'the room after the reload');
    const file = await tab.evaluate(
        "FS.readFile('/home/web_user/.local/share/pelmaxo/score.ini', {encoding: 'utf8'})");
    assert.equal(Number(file.trim()), saved);
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
  }
});

test('a score saved in play survives its tab closed at once, in a new tab of the browser', async () => {
  const tab = await open('?trace=1&seed=1&room=game_play&ads=none');
  let saved;
  // Closed from the listener, on the trace line of the first save: the frame that saved is the
  // last the page runs, and what it left to IndexedDB must commit all the same.
  const closing = new Promise((resolve) => tab.on((method, p) => {
    if (saved !== undefined || method !== 'Runtime.consoleAPICalled') return;
    const text = String(p.args[0]?.value ?? '');
    if (!text.startsWith('trace ')) return;
    const line = JSON.parse(text.slice(6));
    if (line.ev !== 'save' || line.file !== 'score.ini') return;
    saved = line.value;
    tab.send('Page.close');
    resolve();
  }));
  let other = tab;
  try {
    let timer;
    await Promise.race([closing, new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error('timed out waiting for a saved score')), 60000);
    })]);
    clearTimeout(timer);
    await tab.gone(tab.id);
    other = await attach(await tab.another(), '?trace=1&seed=1&room=game_play&ads=none');
    await other.until(() => other.rooms().includes('game_play'), 60000, 'the room in the new tab');
    const file = await other.evaluate(`(() => {
      try { return FS.readFile('/home/web_user/.local/share/pelmaxo/score.ini', {encoding: 'utf8'}); }
      catch { return 'no score.ini'; } })()`);
    assert.ok(saved > 0, 'a score worth keeping');
    assert.equal(Number(file.trim()), saved);
    assert.deepEqual(other.errors, []);
  } finally {
    await other.close();
  }
});

test('the leaderboard file keeps its runs across a reload', async () => {
  const tab = await open('?trace=1&seed=1&room=game_play&ads=none');
  const board = () => tab.evaluate(
      "Array.from(FS.readFile('/home/web_user/.local/share/pelmaxo/scores.db'))");
  try {
    await tab.until(() => tab.trace.some((l) => l.ev === 'post_score'), 60000, 'a posted score');
    const posted = tab.trace.filter((l) => l.ev === 'post_score').at(-1).value;
    await new Promise((r) => setTimeout(r, 1000));  // the write into IndexedDB finishes
    tab.trace = [];
    await tab.send('Page.reload');
    await tab.until(() => tab.rooms().includes('game_play'), 60000, 'the room after the reload');
    const dir = mkdtempSync(join(tmpdir(), 'pelmaxo-board-'));
    try {
      writeFileSync(join(dir, 'scores.db'), Buffer.from(await board()));
      const rows = execFileSync('python3', ['-c', `import sqlite3, sys
for r in sqlite3.connect(sys.argv[1]).execute('SELECT score FROM runs'): print(r[0])`,
                                          join(dir, 'scores.db')], { encoding: 'utf8' });
      assert.ok(rows.trim().split('\n').map(Number).includes(posted),
                `the run of ${posted} points in the file: ${rows}`);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
  }
});

test('the arrow keys move the pair, and a click on play leads to the training room', async () => {
  const tab = await open('?trace=1&seed=1&room=room0&watch=player_left&watch=player_right');
  const x = (kind) => tab.trace.filter((l) => l.ev === 'pos' && l.kind === kind).at(-1).x;
  const key = (type, name, code) => tab.send('Input.dispatchKeyEvent', {
    type, key: name, code: name, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code });
  try {
    await tab.until(() => tab.trace.some((l) => l.ev === 'pos'), 60000, 'the pair');
    await new Promise((r) => setTimeout(r, 500));
    const [left, right] = [x('player_left'), x('player_right')];
    for (const [name, code, sign] of [['ArrowLeft', 37, -1], ['ArrowRight', 39, 1]]) {
      await key('rawKeyDown', name, code);
      await tab.until(() => sign * (x('player_left') - left) > 100 &&
                            sign * (x('player_right') - right) > 100, 5000, name + ' moving the pair');
      await key('keyUp', name, code);
      await tab.until(() => x('player_left') === left && x('player_right') === right, 5000,
                      'the pair back at rest after ' + name);
    }
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
  }
  const home = await open('?trace=1&seed=1');
  try {
    await home.until(() => home.rooms().includes('home'), 60000, 'the home screen');
    await new Promise((r) => setTimeout(r, 1000));
    await home.send('Emulation.setTouchEmulationEnabled', { enabled: false });
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased'])
      await home.send('Input.dispatchMouseEvent', { type, x: 180, y: 235, button: 'left', clickCount: 1 });
    await home.until(() => home.rooms().length > 2, 20000, 'the room after home');
    assert.equal(home.rooms()[2], 'game_playHD');
    assert.deepEqual(home.errors, []);
  } finally {
    await home.close();
  }
});

test('the sound runs after the first tap', async () => {
  const tab = await open('?trace=1&seed=1');
  try {
    await tab.until(() => tab.rooms().includes('home'), 60000, 'the home screen');
    await tab.tap(20, 20);
    await tab.until(() => tab.evaluate("Module.SDL2 && Module.SDL2.audioContext && " +
                                       "Module.SDL2.audioContext.state === 'running'"),
                    10000, 'a running audio context');
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
  }
});

test('the bot finishes level 1 in the page', async () => {
  const tab = await open('?trace=1&seed=1&room=game_playHD&bot=1&ads=none');
  try {
    await tab.until(() => tab.rooms().includes('levelcomplete'), 120000, 'the level-complete screen');
    const p50 = await tab.evaluate('Module._pelmaxo_frame_work_ms(0.5)');
    const p95 = await tab.evaluate('Module._pelmaxo_frame_work_ms(0.95)');
    console.log(`# level 1 with the bot: work per animation frame p50 ${p50.toFixed(2)} ms, ` +
                `p95 ${p95.toFixed(2)} ms`);
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
  }
});

test('phone and tablet screenshots are written for a person to look at', async () => {
  // A notched phone upright (its insets at the top and bottom), another phone, the first held
  // sideways (the notch on the left), and a tablet.
  const sizes = [
    { width: 390, height: 844, scale: 3, insets: { top: 47, bottom: 34 } },
    { width: 412, height: 915 },
    { width: 844, height: 390, scale: 3, insets: { left: 47, right: 47, bottom: 21 } },
    { width: 820, height: 1180 },
  ];
  for (const size of sizes) {
    const tab = await open('?seed=1', size);
    try {
      await tab.until(() => tab.evaluate('(window.pelmaxoFrames || 0) > 120'), 60000, 'two seconds of play');
      const canvas = await tab.evaluate(`(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return [r.left, r.top, r.right, r.bottom]; })()`);
      const i = { top: 0, right: 0, bottom: 0, left: 0, ...size.insets };
      assert.deepEqual(canvas, [i.left, i.top, size.width - i.right, size.height - i.bottom],
                       'the canvas keeps inside the safe area');
      const scale = size.scale || 1;
      assert.deepEqual(await tab.evaluate('[canvas.width, canvas.height]'),
                       [(canvas[2] - canvas[0]) * scale, (canvas[3] - canvas[1]) * scale],
                       'the canvas has every device pixel');
      const shot = await tab.send('Page.captureScreenshot', { format: 'png' });
      const { writeFile } = await import('node:fs/promises');
      await writeFile(join(shots, `home-${size.width}x${size.height}.png`),
                      Buffer.from(shot.data, 'base64'));
      assert.deepEqual(tab.errors, []);
    } finally {
      await tab.close();
    }
  }
});

test('a phone turned in play: the canvas follows the page, the view keeps its start-up fitting', async () => {
  const upright = { width: 390, height: 844 };
  const tab = await open('?trace=1&seed=1', upright);
  try {
    const frames = () => tab.evaluate('window.pelmaxoFrames || 0');
    const later = async (n) => {
      const at = await frames();
      await tab.until(async () => (await frames()) > at + n, 60000, `${n} more frames`);
    };
    await tab.until(() => tab.rooms().includes('home'), 60000, 'home');
    await later(30);
    const fitted = tab.traced('view').at(-1);
    for (const size of [{ width: 844, height: 390 }, upright]) {
      await tab.send('Emulation.setDeviceMetricsOverride', { ...size, deviceScaleFactor: 1, mobile: true });
      await later(30);
      assert.deepEqual(await tab.evaluate('[canvas.width, canvas.height]'), [size.width, size.height],
                       `the canvas at ${size.width}x${size.height}`);
      if (size.width > size.height) {
        const shot = await tab.send('Page.captureScreenshot', { format: 'png' });
        writeFileSync(join(shots, 'home-turned-844x390.png'), Buffer.from(shot.data, 'base64'));
      }
    }
    // The fitting measures the display once, at start-up; a turn later letterboxes that view.
    const { f, ...view } = tab.traced('view').at(-1);
    const { f: f0, ...start } = fitted;
    assert.deepEqual(view, start);
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
  }
});
