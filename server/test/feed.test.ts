import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { chmodSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { unzipSync } from 'fflate';
import { kServerRoot } from '../src/paths.js';
import { parseRange } from '../src/feed.js';
import { type Running, runServer } from './helpers.js';

// The launcher's reading of a manifest: key=value lines, "\:" style escapes, "\n" for line feeds.
function readManifest(text: string): Record<string, string> {
  const out: Record<string, string> = {};
  for (const line of text.split('\n')) {
    if (line === '' || line.startsWith('#')) continue;
    const eq = line.search(/(?<!\\)=/);
    const unescape = (t: string) => t.replace(/\\(.)/g, (_, c) => ({ n: '\n', t: '\t', r: '\r' })[c as 'n'] ?? c);
    out[unescape(line.slice(0, eq))] = unescape(line.slice(eq + 1));
  }
  return out;
}

describe('update feed', () => {
  let s: Running;
  const jar = readFileSync(join(kServerRoot, 'build', 'client', 'orvel-client.jar'));
  before(async () => (s = await runServer()));
  after(() => s.stop());

  for (const [file, version, jarName] of [
    ['version.properties', '1.8.3', 'orvel-client.jar'],
    ['version-beta.properties', '1.9.0-beta.2', 'orvel-client-beta.jar'],
  ]) {
    it(`${file} names the version, URL, digest and changelog of its jar`, async () => {
      const r = await s.call('GET', `/feed/${file}`);
      assert.equal(r.status, 200);
      assert.ok(r.text.startsWith('#'));
      const m = readManifest(r.text);
      assert.equal(m.version, version);
      assert.equal(m.url, `${s.base}/feed/${jarName}`);
      const body = Buffer.from(await (await fetch(m.url)).arrayBuffer());
      assert.equal(m.sha256, createHash('sha256').update(body).digest('hex'));
      assert.ok(m.changelog.includes('\n'));
      assert.equal(m['java.min'], '17', 'the Java the demo client is compiled for');
      assert.equal(m['runtime.version'], undefined, 'no runtime unless asked for');
    });
  }

  it('the two channels publish different jars', async () => {
    const stable = readManifest((await s.call('GET', '/feed/version.properties')).text);
    const beta = readManifest((await s.call('GET', '/feed/version-beta.properties')).text);
    assert.notEqual(stable.sha256, beta.sha256);
  });

  describe('range requests on the client jar', () => {
    const size = jar.length;
    const cases: { name: string; range?: string; status: number; start?: number; end?: number }[] = [
      { name: 'no range: whole file', status: 200, start: 0, end: size - 1 },
      { name: 'resume from an offset', range: 'bytes=1000-', status: 206, start: 1000, end: size - 1 },
      { name: 'closed span', range: 'bytes=10-19', status: 206, start: 10, end: 19 },
      { name: 'span past the end is cut', range: `bytes=${size - 5}-${size + 100}`, status: 206, start: size - 5, end: size - 1 },
      { name: 'suffix', range: 'bytes=-16', status: 206, start: size - 16, end: size - 1 },
      { name: 'last byte', range: `bytes=${size - 1}-`, status: 206, start: size - 1, end: size - 1 },
      { name: 'offset at the size (a complete partial file)', range: `bytes=${size}-`, status: 416 },
      { name: 'offset beyond the size', range: `bytes=${size + 10}-`, status: 416 },
      { name: 'several ranges are served whole', range: 'bytes=0-1,5-6', status: 200, start: 0, end: size - 1 },
      { name: 'other units are served whole', range: 'items=0-1', status: 200, start: 0, end: size - 1 },
      { name: 'reversed span is served whole', range: 'bytes=20-10', status: 200, start: 0, end: size - 1 },
    ];
    for (const c of cases) {
      it(c.name, async () => {
        const res = await fetch(`${s.base}/feed/orvel-client.jar`, { headers: c.range ? { Range: c.range } : {} });
        const body = Buffer.from(await res.arrayBuffer());
        assert.equal(res.status, c.status);
        assert.equal(res.headers.get('accept-ranges'), 'bytes');
        if (c.status === 416) {
          assert.equal(res.headers.get('content-range'), `bytes */${size}`);
          assert.equal(body.length, 0);
          return;
        }
        assert.ok(body.equals(jar.subarray(c.start!, c.end! + 1)));
        assert.equal(res.headers.get('content-length'), String(c.end! - c.start! + 1));
        if (c.status === 206) assert.equal(res.headers.get('content-range'), `bytes ${c.start}-${c.end}/${size}`);
      });
    }
  });

  it('--feed-rate paces a download and keeps its bytes', async () => {
    const rate = 256 * 1024;
    const slow = await runServer({ feedRate: rate });
    try {
      const span = { start: 100, end: 100 + 128 * 1024 - 1 };
      const started = Date.now();
      const res = await fetch(`${slow.base}/feed/orvel-client.jar`, { headers: { Range: `bytes=${span.start}-${span.end}` } });
      const body = Buffer.from(await res.arrayBuffer());
      const took = Date.now() - started;
      assert.equal(res.status, 206);
      assert.ok(body.equals(jar.subarray(span.start, span.end + 1)));
      // Half a second's worth at that rate cannot arrive much sooner.
      assert.ok(took >= 400, `took only ${took} ms`);
    } finally {
      await slow.stop();
    }
  });

  it('parseRange of an empty file is never satisfiable', () => {
    assert.equal(parseRange('bytes=0-', 0), 'unsatisfiable');
    assert.equal(parseRange('bytes=-5', 0), 'unsatisfiable');
  });

  it('unknown feed files and traversal answer 404', async () => {
    for (const path of ['/feed/other.jar', '/feed/..%2fpackage.json', '/feed/%2e%2e/x.zip']) {
      assert.equal((await s.call('GET', path)).status, 404, path);
    }
  });

  it('answers 503 with a sentence while the client is not built', async () => {
    const bare = await runServer({ clientDir: join(s.dir, 'no-client') });
    try {
      const r = await bare.call('GET', '/feed/version.properties');
      assert.equal(r.status, 503);
      assert.match(r.json.error, /not built/);
    } finally {
      await bare.stop();
    }
  });

  it('with --runtime offers an archive of the JDK whose top folder holds bin/java', async () => {
    const home = join(s.dir, 'jdk-fake');
    mkdirSync(join(home, 'bin'), { recursive: true });
    mkdirSync(join(home, 'jmods'), { recursive: true });
    writeFileSync(join(home, 'bin', 'java'), '#!/bin/sh\necho fake\n');
    chmodSync(join(home, 'bin', 'java'), 0o755);
    writeFileSync(join(home, 'jmods', 'big.jmod'), 'left out');
    writeFileSync(join(home, 'release'), 'JAVA_VERSION="21.0.5"\nJAVA_RUNTIME_VERSION="21.0.5+11"\n');
    const saved = process.env.JAVA_HOME;
    process.env.JAVA_HOME = home;
    const lines: string[] = [];
    const r = await runServer({ runtime: true, log: (l) => lines.push(l) });
    try {
      for (let i = 0; i < 100 && r.feed.runtimeStatus !== 'ready'; i++) await new Promise((ok) => setTimeout(ok, 100));
      assert.equal(r.feed.runtimeStatus, 'ready', lines.join('\n'));
      const m = readManifest((await r.call('GET', '/feed/version.properties')).text);
      assert.equal(m['runtime.version'], '21.0.5+11');
      const url = m['runtime.linux-x86_64.url'];
      assert.equal(url, `${r.base}/feed/runtime-linux-x86_64-21.0.5_11.zip`);
      const zip = Buffer.from(await (await fetch(url)).arrayBuffer());
      assert.equal(m['runtime.linux-x86_64.sha256'], createHash('sha256').update(zip).digest('hex'));
      const names = Object.keys(unzipSync(new Uint8Array(zip)));
      assert.ok(names.includes('jdk-fake/bin/java'), names.join(','));
      assert.ok(!names.some((n) => n.includes('jmods/big')), 'jmods left out');
      assert.ok(lines.some((l) => l.includes('packing')), 'progress is logged');
    } finally {
      process.env.JAVA_HOME = saved;
      await r.stop();
    }
  });
});
