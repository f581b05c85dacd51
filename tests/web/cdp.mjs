// A small client of Chromium's DevTools protocol for the page's tests: starts Debian's chromium
// headless on a fresh profile, opens one tab and speaks to it over Node's WebSocket.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function launch({ width = 360, height = 640 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'pelmaxo-chromium-'));
  const args = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--no-default-browser-check', '--disable-extensions',
    '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`,
    `--window-size=${width},${height}`, '--remote-debugging-port=0', 'about:blank',
  ];
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  const proc = spawn('chromium', args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  proc.stderr.on('data', (d) => { stderr += d; });
  const portFile = join(profile, 'DevToolsActivePort');
  for (let i = 0; !existsSync(portFile) || readFileSync(portFile, 'utf8').split('\n').length < 2; ++i) {
    if (i > 300 || proc.exitCode !== null) throw new Error('chromium did not start:\n' + stderr);
    await sleep(50);
  }
  const [port] = readFileSync(portFile, 'utf8').split('\n');
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const page = targets.find((t) => t.type === 'page');
  const list = async () => (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const tab = new Tab(new WebSocket(page.webSocketDebuggerUrl));
  await tab.opened;
  // Waits until the browser has no tab `id` any more.
  tab.gone = async (id) => {
    for (let i = 0; (await list()).some((t) => t.id === id); ++i) {
      if (i > 250) throw new Error('the tab did not close');
      await sleep(20);
    }
  };
  tab.id = page.id;
  // Another tab on the same browser and profile: what a player gets opening the page again.
  tab.another = async () => {
    const made = await (await fetch(`http://127.0.0.1:${port}/json/new?about:blank`,
                                    { method: 'PUT' })).json();
    const other = new Tab(new WebSocket(made.webSocketDebuggerUrl));
    await other.opened;
    other.id = made.id;
    other.close = tab.close;
    return other;
  };
  tab.close = async () => {
    tab.ws.close();
    proc.kill();
    await new Promise((r) => (proc.exitCode !== null ? r() : proc.on('exit', r)));
    // Its helper processes may write to the profile a moment longer.
    for (let i = 0; ; ++i) {
      try {
        rmSync(profile, { recursive: true, force: true });
        break;
      } catch (e) {
        if (i > 50) throw e;
        await sleep(100);
      }
    }
  };
  return tab;
}

class Tab {
  constructor(ws) {
    this.ws = ws;
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    this.opened = new Promise((resolve, reject) => {
      ws.onopen = resolve;
      ws.onerror = reject;
    });
    ws.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id && this.pending.has(msg.id)) {
        const { resolve, reject } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(JSON.stringify(msg.error)));
        else resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg.method, msg.params);
      }
    };
  }
  send(method, params = {}) {
    const id = this.next++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  on(listener) { this.listeners.push(listener); }
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(JSON.stringify(r.exceptionDetails));
    return r.result.value;
  }
  // Waits until `test()` is true, polling; fails after `ms`.
  async until(test, ms, what) {
    const start = Date.now();
    for (;;) {
      if (await test()) return Date.now() - start;
      if (Date.now() - start > ms) throw new Error('timed out waiting for ' + what);
      await sleep(20);
    }
  }
  async tap(x, y, id = 0) {
    const point = [{ x, y, id }];
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    await sleep(80);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
}
