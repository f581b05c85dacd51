// The page as a phone's app: installable, started from the worker's cache with no network,
// replaced whole by a new build, the back gesture as the back key, the screen kept on in play,
// sharing and rating through the browser, and a yes to quit that stays on the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync, appendFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import * as page from './page.mjs';

const { sleep } = page;
let server;
before(async () => { server = await page.serve(); });
after(() => server.stop());

// The worker's build id and files, as the build wrote them into it.
function worker(dir) {
  const text = readFileSync(join(dir, 'sw.js'), 'utf8');
  return { build: /const BUILD = '(\w+)'/.exec(text)[1],
           files: JSON.parse(/const FILES = (\{[^}]*\})/.exec(text)[1]) };
}

// Waits for the worker of this page to be active with its cache filled; the cache's names.
async function installed(tab) {
  await tab.until(() => tab.evaluate(`navigator.serviceWorker.getRegistration().then(
      (r) => !!(r && r.active && r.active.state === 'activated' && navigator.serviceWorker.controller))`),
                  60000, 'the worker in charge');
  return tab.evaluate('caches.keys()');
}

// Every file of the cache `name`, by its SHA-256.
const cached = (tab, name) => tab.evaluate(`(async () => {
  const cache = await caches.open(${JSON.stringify(name)});
  const out = {};
  for (const request of await cache.keys()) {
    const body = await (await cache.match(request)).arrayBuffer();
    const hash = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', body)),
                            (b) => b.toString(16).padStart(2, '0')).join('');
    out[new URL(request.url).pathname.slice(1)] = hash;
  }
  return out; })()`);

const key = async (tab, name, code) => {
  for (const type of ['rawKeyDown', 'keyUp'])
    await tab.send('Input.dispatchKeyEvent', { type, key: name, code: 'Key' + name.toUpperCase(),
                                               windowsVirtualKeyCode: code, nativeVirtualKeyCode: code });
};

test('the page is installable, with the manifest of a portrait game and its icons', async () => {
  const tab = await page.open(server.base, '?trace=1&seed=1');
  try {
    await tab.until(() => tab.rooms().includes('home'), 60000, 'the home screen');
    await installed(tab);
    const { installabilityErrors } = await tab.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { url, errors, data } = await tab.send('Page.getAppManifest');
    assert.equal(url, server.base + 'manifest.webmanifest');
    assert.deepEqual(errors, []);
    const m = JSON.parse(data);
    assert.deepEqual([m.name, m.short_name, m.display, m.orientation, m.theme_color, m.background_color],
                     ['Pelmaxo', 'Pelmaxo', 'standalone', 'portrait', '#060814', '#060814']);
    // Each icon is a PNG of the size it claims; one is maskable.
    for (const icon of m.icons) {
      const png = readFileSync(join(page.root, icon.src));
      assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
    }
    assert.deepEqual(m.icons.map((i) => [i.sizes, i.purpose]),
                     [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]);
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
  }
});

test('with no network the page starts from the worker, reaches home and the bot plays level 1', async () => {
  const local = await page.serve();
  const tab = await page.open(local.base, '?trace=1&seed=1');
  try {
    await tab.until(() => tab.rooms().includes('home'), 60000, 'the home screen');
    const { build, files } = worker(page.root);
    assert.deepEqual(await installed(tab), ['pelmaxo-' + build]);
    assert.deepEqual(await cached(tab, 'pelmaxo-' + build), files);
    local.cut();
    await tab.send('Network.enable');
    await tab.send('Network.emulateNetworkConditions',
                   { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    tab.trace = [];
    await tab.send('Page.navigate', { url: local.base + '?trace=1&seed=1&bot=1&ads=none' });
    await tab.until(() => tab.rooms().includes('home'), 60000, 'the home screen offline');
    await sleep(1000);
    await tab.tap(180, 235);  // play
    await tab.until(() => tab.rooms().includes('levelcomplete'), 120000, 'level 1 played through');
    assert.equal(await tab.evaluate('navigator.onLine'), false);
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
    await local.stop();
  }
});

test('a second build replaces the first whole: its cache, once no page of the first is open', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'pelmaxo-deploy-'));
  cpSync(page.root, dir, { recursive: true });
  const local = await page.serve(dir);
  const isTwo = `[document.documentElement.innerHTML.includes('build two'), !!window.pelmaxoTwo]`;
  let tab = await page.open(local.base, '?trace=1&seed=1');
  try {
    await tab.until(() => tab.rooms().includes('home'), 60000, 'the home screen');
    const one = worker(dir);
    assert.deepEqual(await installed(tab), ['pelmaxo-' + one.build]);

    // The second build: every kind of file changed (the wasm by a custom section of its own),
    // and its worker written by the build's own step.
    const html = join(dir, 'index.html');
    writeFileSync(html, readFileSync(html, 'utf8').replace('</body>', '<!-- build two --></body>'));
    appendFileSync(join(dir, 'pelmaxo.js'), '\nwindow.pelmaxoTwo = true;\n');
    const [name, body] = [Buffer.from('build'), Buffer.from('two')];
    appendFileSync(join(dir, 'pelmaxo.wasm'), Buffer.concat(
        [Buffer.from([0, 1 + name.length + body.length, name.length]), name, body]));
    execFileSync('cmake', [`-DDIR=${dir}`, `-DTEMPLATE=${resolve('web/sw.js')}`, '-P',
                           resolve('cmake/web_worker.cmake')], { stdio: 'ignore' });
    const two = worker(dir);
    assert.notEqual(two.build, one.build);
    for (const f of ['index.html', 'pelmaxo.js', 'pelmaxo.wasm'])
      assert.notEqual(two.files[f], one.files[f], f);

    // It installs beside the first, complete, and waits: the open page keeps the first build.
    await tab.evaluate('navigator.serviceWorker.getRegistration().then((r) => r.update())');
    const took = await tab.until(() => tab.evaluate(`navigator.serviceWorker.getRegistration().then(
        (r) => !!(r.waiting && r.waiting.state === 'installed'))`), 60000, 'the second worker installed');
    console.log(`# the second build's worker installed ${took} ms after the update`);
    assert.deepEqual((await tab.evaluate('caches.keys()')).sort(),
                     ['pelmaxo-' + one.build, 'pelmaxo-' + two.build].sort());
    assert.deepEqual(await cached(tab, 'pelmaxo-' + two.build), two.files);
    tab.trace = [];
    await tab.send('Page.reload');
    await tab.until(() => tab.rooms().includes('home'), 60000, 'home after the reload');
    assert.deepEqual(await tab.evaluate(isTwo), [false, false], 'a reload is all the first build');

    // The page closed, the next one is the second build's, all of it, and the first cache is gone.
    await tab.send('Page.close');
    await tab.gone(tab.id);
    tab = await page.attach(await tab.another(), local.base, '?trace=1&seed=1');
    await tab.until(() => tab.rooms().includes('home'), 60000, 'home on the second build');
    assert.deepEqual(await tab.evaluate(isTwo), [true, true]);
    assert.deepEqual(await installed(tab), ['pelmaxo-' + two.build]);
    const wasm = await tab.evaluate(`fetch('pelmaxo.wasm').then((r) => r.arrayBuffer()).then(
        (b) => WebAssembly.Module.customSections(new WebAssembly.Module(b), 'build').length)`);
    assert.equal(wasm, 1, 'the wasm served is the second build\'s');
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
    await local.stop();
    rmSync(dir, { recursive: true, force: true });
  }
});

// A wake lock that records what the page asks of it, in place of the browser's.
const fakeWakeLock = `
  window.locks = [];
  Object.defineProperty(navigator, 'wakeLock', { value: { request: async (type) => {
    const lock = new EventTarget();
    lock.release = async () => { window.locks.push('release'); };
    window.locks.push(type);
    return lock;
  } } });`;

test('the back gesture opens the pause in a level, and the screen stays on only while it plays', async () => {
  const tab = await page.open(server.base, '?trace=1&seed=1&room=game_playHD1&ads=none',
                              { width: 360, height: 640, before: fakeWakeLock });
  const locks = () => tab.evaluate('window.locks');
  try {
    await tab.until(async () => (await locks()).length === 1, 60000, 'the wake lock');
    assert.deepEqual(await locks(), ['screen']);
    assert.deepEqual(tab.traced('wake_lock').map((l) => l.on), [1]);
    const pages = await tab.evaluate('history.length');
    await tab.evaluate('history.back()');
    await tab.until(() => tab.traced('pause').length === 1, 5000, 'the pause');
    await tab.until(async () => (await locks()).length === 2, 5000, 'the lock let go');
    assert.deepEqual(await locks(), ['screen', 'release']);
    assert.deepEqual(tab.traced('wake_lock').map((l) => l.on), [1, 0]);
    // The page is still there, with its entry put back for the next back.
    assert.equal(await tab.evaluate('history.length'), pages);
    assert.ok((await tab.evaluate('location.href')).includes('room=game_playHD1'));
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
  }
});

test('on the home screen the back gesture asks to quit, and a yes goes home, the page kept', async () => {
  const tab = await page.open(server.base, '?trace=1&seed=1&answer=yes');
  try {
    await tab.until(() => tab.rooms().includes('home'), 60000, 'the home screen');
    await sleep(500);
    await tab.evaluate('history.back()');
    await tab.until(() => tab.traced('quit_home').length === 1, 5000, 'the yes going home');
    assert.deepEqual(tab.traced('question').map((l) => l.text), ['Are you sure to QUIT!']);
    assert.deepEqual(tab.traced('answer').map((l) => l.value), ['yes']);
    await tab.until(() => tab.rooms().filter((r) => r === 'home').length === 2, 5000, 'home again');
    const frames = await tab.evaluate('window.pelmaxoFrames');
    await sleep(500);
    assert.ok(await tab.evaluate(`window.pelmaxoFrames > ${frames} && !window.pelmaxoEnded`),
              'the game goes on');
    assert.deepEqual(tab.traced('wake_lock'), [], 'no level played');
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
  }
});

test('the house interstitial shows after a death once its interval is over, as on the desktop', async () => {
  const tab = await page.open(server.base, '?trace=1&seed=1');
  try {
    await tab.until(() => tab.rooms().includes('home'), 60000, 'the home screen');
    // A card whenever one is loaded, and a best score already, so play starts without the
    // first-run prompts and the pair dies soon.
    await tab.evaluate(`new Promise((done, fail) => {
      FS.mkdirTree('/home/web_user/.config/pelmaxo');
      FS.writeFile('/home/web_user/.config/pelmaxo/settings.ini', '[services]\\nad_interval = 0\\n');
      FS.writeFile('/home/web_user/.local/share/pelmaxo/score.ini', '3');
      FS.syncfs(false, (err) => (err ? fail(err) : done())); })`);
    tab.trace = [];
    await tab.send('Page.navigate', { url: server.base + '?trace=1&seed=1&room=game_playHD1' });
    await tab.until(() => tab.traced('ad_show').length > 0, 60000, 'the interstitial');
    const shown = tab.traced('ad_show')[0].f;
    assert.ok(tab.trace.some((l) => l.f === shown && l.ev === 'create' && l.kind === 'house_interstitial'));
    assert.ok(tab.rooms().filter((r) => r === 'game_playHD1').length >= 2, 'after a death');
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
  }
});

// The browser's share sheet and tabs, recorded in place of the real ones.
const fakeOpeners = `
  window.opened = [];
  window.open = (...args) => { window.opened.push(['tab', ...args]); return null; };
  Object.defineProperty(navigator, 'share', { configurable: true, writable: true,
    value: async (data) => { window.opened.push(['share', data.text]); } });`;

test('share goes through the share sheet or a tab, rate through a tab, both only with a network', async () => {
  const opened = (tab) => tab.evaluate('window.opened');
  const size = { width: 360, height: 640, before: fakeOpeners };
  const tab = await page.open(server.base, '?trace=1&seed=1&dev=1', size);
  try {
    await tab.until(() => tab.rooms().includes('home'), 60000, 'the home screen');
    await key(tab, 's', 83);
    await tab.until(async () => (await opened(tab)).length === 1, 5000, 'the share sheet');
    const [tweet, store] = [/^https:\/\/[^/]+\/intent\/tweet\?text=My\+Pelmaxo\+score\+is\+0\+\S+$/,
                            /^https:\/\/[^/]+\/store\/apps\/details\?id=\S+$/];
    const text = (await opened(tab))[0][1];
    assert.match(text, /^My Pelmaxo score is 0 \S+$/);
    await tab.evaluate('delete navigator.share');
    await key(tab, 's', 83);
    await key(tab, 'v', 86);
    await tab.until(async () => (await opened(tab)).length === 3, 5000, 'two tabs');
    const [, shared, rated] = await opened(tab);
    assert.deepEqual([shared[0], shared[2], shared[3]], ['tab', '_blank', 'noopener']);
    assert.match(shared[1], tweet);
    assert.deepEqual([rated[0], rated[2], rated[3]], ['tab', '_blank', 'noopener']);
    assert.match(rated[1], store);
    assert.deepEqual(tab.traced('open_url').map((l) => l.url), [shared[1], shared[1], rated[1]]);
    assert.ok(text.endsWith(shared[1].split('+').at(-1)), 'the sheet gets the same link');

    // The browser offline: the network check says so, and the buttons say "no internet".
    await tab.send('Network.enable');
    await tab.send('Network.emulateNetworkConditions',
                   { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await tab.until(() => tab.evaluate('!navigator.onLine'), 5000, 'the browser offline');
    await key(tab, 's', 83);
    await tab.until(() => tab.traced('message').length === 1, 5000, 'the message');
    assert.deepEqual(tab.traced('message').map((l) => [l.text, l.blocking]), [['no internet', 1]]);
    assert.equal((await opened(tab)).length, 3);
    assert.deepEqual(tab.errors, []);
  } finally {
    await tab.close();
  }
  // The address's network=on|off wins over what the browser says.
  for (const [network, offline, opens] of [['on', true, 1], ['off', false, 0]]) {
    const other = await page.open(server.base, `?trace=1&seed=1&dev=1&network=${network}`, size);
    try {
      await other.until(() => other.rooms().includes('home'), 60000, 'the home screen');
      await other.send('Network.enable');
      await other.send('Network.emulateNetworkConditions',
                       { offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      await other.until(async () => (await other.evaluate('navigator.onLine')) === !offline, 5000,
                        'the browser ' + (offline ? 'offline' : 'online'));
      await key(other, 'v', 86);
      await sleep(500);
      assert.equal((await opened(other)).length, opens, `network=${network}`);
      assert.equal(other.traced('message').length, 1 - opens);
    } finally {
      await other.close();
    }
  }
});
