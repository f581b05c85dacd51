// The same run on the desktop and in the page: the native headless runner (PELMAXO_NATIVE, else
// build/pelmaxo) and the page's headless=1 mode play the same rooms with the bot, and their
// traces must match byte for byte and their sound sample for sample.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import * as page from './page.mjs';

let server;
before(async () => { server = await page.serve(); });
after(() => server.stop());
const open = (query, size) => page.open(server.base, query, size);
const native = resolve(process.env.PELMAXO_NATIVE || 'build/pelmaxo');
// The first run's trace is read from the console, as a person sees it; the others' from the file
// the page's run writes, since the console's path costs the page ten times its frames.
const runs = [
  { room: 'game_playHD', frames: 3600, seed: 1, console: true },
  { room: 'game_playHD25', frames: 3600, seed: 1 },
  { room: 'game_play', frames: 10000, seed: 1 },
  // The laser turret aims with sin and cos: its bullets' places show the maths in the trace.
  { room: 'fx_showcase', frames: 3600, seed: 1 },
];
// The sound compared a second at a time, so a difference says where it starts.
const kSecondBytes = 44100 * 4;
const kWavHeader = 44;

// SHA-256 of the sound's header, then of each second of its samples.
function seconds(bytes) {
  const out = [createHash('sha256').update(bytes.subarray(0, kWavHeader)).digest('hex')];
  for (let at = kWavHeader; at < bytes.length; at += kSecondBytes)
    out.push(createHash('sha256').update(bytes.subarray(at, at + kSecondBytes)).digest('hex'));
  return out;
}

// The same in the page, on the file its run wrote into the page's memory.
const pageSeconds = (file) => `(async () => {
  const bytes = FS.readFile(${JSON.stringify(file)});
  const hex = async (b) => Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', b)),
                                      (x) => x.toString(16).padStart(2, '0')).join('');
  const out = [await hex(bytes.subarray(0, ${kWavHeader}))];
  for (let at = ${kWavHeader}; at < bytes.length; at += ${kSecondBytes})
    out.push(await hex(bytes.subarray(at, at + ${kSecondBytes})));
  return out;
})()`;

// A text file of the page's memory, a megabyte at a time: the protocol chokes on larger answers.
async function pageFile(tab, file) {
  await tab.evaluate(`window.pelmaxoText = FS.readFile(${JSON.stringify(file)}, {encoding: 'utf8'}); 0`);
  let text = '';
  for (let part; (part = await tab.evaluate(`pelmaxoText.slice(${text.length}, ${text.length + 1e6})`));)
    text += part;
  return text;
}

// Where two traces part, in a line a person can read.
function firstDifference(a, b) {
  const [x, y] = [a.split('\n'), b.split('\n')];
  let differing = 0, first = -1;
  for (let i = 0; i < Math.max(x.length, y.length); ++i)
    if (x[i] !== y[i]) {
      ++differing;
      if (first < 0) first = i;
    }
  if (first < 0) return '';
  return `${differing} lines differ (native ${x.length}, page ${y.length}); ` +
         `the first, line ${first + 1}:\n` +
         `  native ${x[first]}\n  page   ${y[first]}`;
}

before(() => {
  if (!existsSync(native)) throw new Error(`no native game at ${native}: build it first`);
});

for (const { room, frames, seed, console: fromConsole } of runs) {
  test(`${room} with the bot for ${frames} frames: the page's run is the desktop's`, async (t) => {
    const dir = mkdtempSync(join(tmpdir(), 'pelmaxo-same-run-'));
    let expected, audio, tab;
    try {
      const started = Date.now();
      execFileSync(native, ['--headless', '--frames', String(frames), '--room', room, '--bot',
                            '--seed', String(seed), '--save-dir', join(dir, 'saves'),
                            '--trace', join(dir, 'trace.jsonl'), '--audio', join(dir, 'run.wav')]);
      expected = readFileSync(join(dir, 'trace.jsonl'), 'utf8');
      audio = seconds(readFileSync(join(dir, 'run.wav')));
      const nativeMs = Date.now() - started;
      tab = await open(`?headless=1&frames=${frames}&room=${room}&bot=1&seed=${seed}` +
                       `&trace=${fromConsole ? 1 : '/tmp/trace.jsonl'}&audio=/tmp/run.wav`);
      await tab.until(() => tab.evaluate('window.pelmaxoEnded === true'), 240000, 'the run\'s end');
      console.log(`# ${room}: native ${nativeMs} ms, page ${Date.now() - tab.started} ms ` +
                  `(trace from the ${fromConsole ? 'console' : 'file'})`);
      assert.deepEqual(tab.errors, []);
      const got = fromConsole ? tab.lines.map((l) => l + '\n').join('')
                              : await pageFile(tab, '/tmp/trace.jsonl');
      await t.test('the traces are byte-identical', () => {
        assert.ok(expected.length > 0 && expected.includes('"ev":"end"'), 'a whole native trace');
        assert.ok(got === expected, firstDifference(expected, got));
      });
      const heard = await tab.evaluate(pageSeconds('/tmp/run.wav'));
      await t.test('the sound is the same, sample for sample', () => {
        assert.equal(heard.length, audio.length, 'as many seconds of sound');
        const at = heard.findIndex((h, i) => h !== audio[i]);
        assert.ok(at < 0, at === 0 ? 'the headers differ' : `the sound differs from second ${at}`);
      });
    } finally {
      if (tab) await tab.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
