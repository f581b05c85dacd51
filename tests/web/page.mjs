// What the page's tests share: a server of a folder of the build (and, at will, no server at
// all: the network gone), and tabs on it that record the trace lines and every error.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, resolve } from 'node:path';
import { launch } from './cdp.mjs';

export const root = resolve(process.env.PELMAXO_WEB_DIR || 'build-web/web');
export const shots = resolve(process.env.PELMAXO_WEB_SHOTS || 'build-web/screenshots');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

// Serves `dir` on a free port of 127.0.0.1 (a secure context, as the worker needs).
// `server.offline = true` drops every request unanswered.
export async function serve(dir = root) {
  const sockets = new Set();
  const server = createServer(async (req, res) => {
    if (server.offline) return req.socket.destroy();
    const path = new URL(req.url, 'http://x').pathname;
    try {
      const body = await readFile(join(dir, path === '/' ? 'index.html' : path.slice(1)));
      res.writeHead(200, { 'content-type': types[extname(path)] || 'text/html',
                           'cache-control': 'no-cache' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  server.base = `http://127.0.0.1:${server.address().port}/`;
  server.cut = () => { server.offline = true; for (const s of sockets) s.destroy(); };
  server.stop = () => { server.cut(); return new Promise((r) => server.close(r)); };
  return server;
}

const phone = { width: 360, height: 640 };

// A tab on the page at `base` with the address's options.
export async function open(base, query, size = phone) {
  return attach(await launch(size), base, query, size);
}

// Sets a tab up as `open` does and loads the page on it. `size.scale` is the device's pixel
// ratio, `size.insets` a notched phone's safe-area insets.
export async function attach(tab, base, query, size = phone) {
  tab.trace = [];
  tab.lines = [];  // as the page printed them
  tab.errors = [];
  tab.on((method, p) => {
    if (method === 'Runtime.consoleAPICalled') {
      const text = p.args.map((a) => a.value ?? a.description ?? '').join(' ');
      if (text.startsWith('trace ')) {
        tab.lines.push(text.slice(6));
        tab.trace.push(JSON.parse(text.slice(6)));
      }
      if (p.type === 'error') tab.errors.push(text);
    }
    if (method === 'Runtime.exceptionThrown') tab.errors.push(JSON.stringify(p.exceptionDetails));
    if (method === 'Log.entryAdded' && p.entry.level === 'error') tab.errors.push(p.entry.text);
  });
  await tab.send('Runtime.enable');
  await tab.send('Log.enable');
  await tab.send('Page.enable');
  await tab.send('Emulation.setDeviceMetricsOverride',
                 { width: size.width, height: size.height, deviceScaleFactor: size.scale || 1,
                   mobile: true });
  if (size.insets) await tab.send('Emulation.setSafeAreaInsetsOverride', { insets: size.insets });
  await tab.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  if (size.before)
    await tab.send('Page.addScriptToEvaluateOnNewDocument', { source: size.before });
  tab.started = Date.now();
  await tab.send('Page.navigate', { url: base + query });
  tab.rooms = () => tab.trace.filter((l) => l.ev === 'room').map((l) => l.name);
  tab.traced = (ev) => tab.trace.filter((l) => l.ev === ev);
  return tab;
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
