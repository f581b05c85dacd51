// The page's files served on a free port, and tabs of Debian's chromium on them, for the
// browser tests: build-web/web, or the folder PELMAXO_WEB_DIR names.
import { before, after } from 'node:test';
import { createServer } from 'node:http';
import { readFile, mkdir } from 'node:fs/promises';
import { extname, join, resolve } from 'node:path';
import { launch } from './cdp.mjs';

const root = resolve(process.env.PELMAXO_WEB_DIR || 'build-web/web');
export const shots = resolve(process.env.PELMAXO_WEB_SHOTS || 'build-web/screenshots');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

// Serves the page for the tests of the calling file; `open` and `attach` load it on a tab.
export function servePage() {
  let server, base;
  before(async () => {
    server = createServer(async (req, res) => {
      const path = new URL(req.url, 'http://x').pathname;
      try {
        const body = await readFile(join(root, path === '/' ? 'index.html' : path.slice(1)));
        res.writeHead(200, { 'content-type': types[extname(path)] || 'text/html' });
        res.end(body);
      } catch {
        res.writeHead(404);
        res.end();
      }
    });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    base = `http://127.0.0.1:${server.address().port}/`;
    await mkdir(shots, { recursive: true });
  });
  after(() => server.close());

  // Sets a tab up and loads the page on it with the address's options. It records the trace
  // lines (`trace`, parsed; `lines`, as the page printed them) and every error.
  async function attach(tab, query, size = { width: 360, height: 640 }) {
    tab.trace = [];
    tab.lines = [];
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
                   { width: size.width, height: size.height, deviceScaleFactor: 1, mobile: true });
    await tab.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    tab.started = Date.now();
    await tab.send('Page.navigate', { url: base + query });
    tab.rooms = () => tab.trace.filter((l) => l.ev === 'room').map((l) => l.name);
    return tab;
  }
  // A tab of a browser of its own.
  const open = async (query, size = { width: 360, height: 640 }) =>
    attach(await launch(size), query, size);
  return { open, attach };
}
