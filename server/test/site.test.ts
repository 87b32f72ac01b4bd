import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { connect } from 'node:net';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { type Running, runServer } from './helpers.js';

function rawRequest(base: string, bytes: string): Promise<string> {
  const url = new URL(base);
  return new Promise((resolve, reject) => {
    const socket = connect(Number(url.port), url.hostname, () => socket.end(bytes));
    let data = '';
    socket.on('data', (d) => (data += d.toString('latin1')));
    socket.on('end', () => resolve(data));
    socket.on('error', reject);
    socket.setTimeout(5000, () => socket.destroy(new Error('timeout')));
  });
}

describe('the page for the browser host', () => {
  let s: Running;
  before(async () => {
    const ui = mkdtempSync(join(tmpdir(), 'vexmoor-ui-'));
    mkdirSync(join(ui, 'assets'), { recursive: true });
    writeFileSync(join(ui, 'index.html'), '<!doctype html><title>Vexmoor</title>');
    writeFileSync(join(ui, 'assets', 'app.js'), 'console.log(1)');
    s = await runServer({ uiDir: ui });
    writeFileSync(join(s.dir, 'outside.txt'), 'secret');
    symlinkSync(join(s.dir, 'outside.txt'), join(ui, 'assets', 'link.txt'));
    (s as Running & { ui: string }).ui = ui;
  });
  after(async () => {
    const { rmSync } = await import('node:fs');
    rmSync((s as Running & { ui: string }).ui, { recursive: true, force: true });
    await s.stop();
  });

  const cases: { path: string; status: number; type?: RegExp; body?: RegExp }[] = [
    { path: '/', status: 200, type: /^text\/html/, body: /<title>Vexmoor/ },
    { path: '/index.html', status: 200, type: /^text\/html/ },
    { path: '/assets/app.js', status: 200, type: /^text\/javascript/ },
    { path: '/api/launcher/status', status: 200, type: /^application\/json/, body: /"players"/ },
    { path: '/feed/version.properties', status: 200, type: /^text\/plain/, body: /^#/ },
    { path: '/assets/missing.png', status: 404, type: /^application\/json/ },
    { path: '/assets/link.txt', status: 404 },
    { path: '/%2e%2e/outside.txt', status: 404 },
    { path: '/assets/..%2f..%2fpackage.json', status: 404 },
    { path: '/assets/%00', status: 404 },
    { path: '/assets/%E0%A4%A', status: 404 },
  ];
  for (const c of cases) {
    it(`GET ${c.path} → ${c.status}`, async () => {
      const res = await fetch(s.base + c.path);
      const text = await res.text();
      assert.equal(res.status, c.status, text);
      if (c.type) assert.match(res.headers.get('content-type') ?? '', c.type);
      if (c.body) assert.match(text, c.body);
      assert.ok(!text.includes('secret'));
    });
  }

  it('dot segments sent raw do not leave the folder', async () => {
    const answer = await rawRequest(s.base, 'GET /assets/../../outside.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n');
    assert.ok(!answer.includes('secret'));
  });
});

describe('the server never falls over on bad input', () => {
  let s: Running;
  before(async () => (s = await runServer()));
  after(() => s.stop());

  const raw: [string, string][] = [
    ['garbage instead of HTTP', 'HELLO\r\n\r\n'],
    ['a header without a colon', 'GET /launcher/status HTTP/1.1\r\nBroken header\r\n\r\n'],
    ['a body shorter than announced', 'POST /auth/account/sign-in HTTP/1.1\r\nHost: x\r\nContent-Length: 50\r\n\r\n{"user'],
    ['a huge announced body', 'POST /auth/account/register HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\nConnection: close\r\n\r\n{}'],
  ];
  for (const [name, bytes] of raw) {
    it(name, async () => {
      await rawRequest(s.base, bytes).catch(() => '');
      assert.equal((await s.call('GET', '/launcher/status')).status, 200);
    });
  }

  it('an unreadable request gets a well-formed 400 with a JSON error', async () => {
    const answer = await rawRequest(s.base, 'HELLO\r\n\r\n');
    const [head, body] = answer.split('\r\n\r\n');
    assert.match(head, /^HTTP\/1\.1 400 /);
    assert.equal(Number(/content-length: (\d+)/i.exec(head)?.[1]), Buffer.byteLength(body));
    assert.equal(typeof JSON.parse(body).error, 'string');
  });

  it('a huge JSON body gets 413 with an error', async () => {
    const r = await s.call('POST', '/auth/account/register', JSON.stringify({ username: 'x'.repeat(2 << 20) }));
    assert.equal(r.status, 413);
    assert.match(r.json.error, /too large/);
  });

  const bodies: [string, unknown][] = [
    ['null', 'null'],
    ['a number', '7'],
    ['nested types', { username: { a: 1 }, password: ['x'] }],
    ['a boolean as remember', { username: 'Wrenna', password: 'x', remember: 'yes' }],
    ['unicode junk', '{"username":"\\ud800","password":"\\u0000"}'],
  ];
  for (const [name, body] of bodies) {
    it(`sign-in with ${name} answers 4xx with an error sentence`, async () => {
      const r = await s.call('POST', '/auth/account/sign-in', body);
      assert.ok(r.status >= 400 && r.status < 500, `${r.status} ${r.text}`);
      assert.equal(typeof r.json.error, 'string');
    });
  }
});
