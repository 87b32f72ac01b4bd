import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { kServerRoot } from '../src/paths.js';

const kMain = join(kServerRoot, 'dist', 'src', 'main.js');

function launch(args: string[]) {
  const child = spawn(process.execPath, [kMain, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  child.stdout.on('data', (d) => (out += d));
  child.stderr.on('data', (d) => (err += d));
  const exited = new Promise<number | null>((resolve) => child.on('exit', (code) => resolve(code)));
  const firstLine = new Promise<string>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no address within 20 s: ${err}`)), 20_000);
    child.stdout.on('data', () => {
      if (out.includes('\n')) {
        clearTimeout(timer);
        resolve(out.split('\n')[0]);
      }
    });
    child.on('exit', () => {
      clearTimeout(timer);
      reject(new Error(`exited: ${err}`));
    });
  });
  firstLine.catch(() => {});
  return { child, firstLine, exited, output: () => ({ out, err }) };
}

describe('server process', () => {
  let dir: string;
  before(() => (dir = mkdtempSync(join(tmpdir(), 'vexmoor-process-'))));
  after(() => rmSync(dir, { recursive: true, force: true }));

  it('prints its base address first, serves, and stops on SIGTERM', async () => {
    const p = launch(['--port', '0', '--data', join(dir, 'data')]);
    const base = await p.firstLine;
    assert.match(base, /^http:\/\/127\.0\.0\.1:\d+$/);
    const res = await fetch(`${base}/launcher/status`);
    assert.equal(res.status, 200);
    p.child.kill('SIGTERM');
    assert.equal(await p.exited, 0);
    assert.equal(p.output().out, `${base}\n`, 'nothing else on standard output');
  });

  const refusals: [string, (data: string) => string[], RegExp][] = [
    [
      'a damaged data file, which it leaves as it was',
      (data) => {
        mkdirSync(data, { recursive: true });
        writeFileSync(join(data, 'vexmoor-data.json'), '{"format":1,"accounts":[');
        return ['--data', data];
      },
      /not valid JSON/,
    ],
    ['an unknown option', () => ['--colour'], /unknown option --colour/],
  ];
  for (const [name, setup, message] of refusals) {
    it(`refuses ${name} with a sentence and no address`, async () => {
      const data = join(dir, name.replace(/\W+/g, '-'));
      const p = launch(setup(data));
      const code = await p.exited;
      assert.notEqual(code, 0);
      assert.match(p.output().err, message);
      assert.equal(p.output().out, '');
      if (name.startsWith('a damaged')) assert.equal(readFileSync(join(data, 'vexmoor-data.json'), 'utf8'), '{"format":1,"accounts":[');
    });
  }
});
