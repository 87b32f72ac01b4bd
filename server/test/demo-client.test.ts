import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { kServerRoot } from '../src/paths.js';

const kJar = join(kServerRoot, 'build', 'client', 'orvel-client.jar');
const kSecret = 'a'.repeat(48);
const kToken = 'launch-token-abcdefghijklmnop';

function runClient(props: string[], env: Record<string, string>): Promise<{ code: number | null; out: string }> {
  return new Promise((resolve, reject) => {
    const child = spawn('java', [...props, '-jar', kJar], {
      env: { PATH: process.env.PATH ?? '', VEXMOOR_DEMO_HEADLESS: '1', ...env },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    child.stdout.on('data', (d) => (out += d));
    child.stderr.on('data', (d) => (out += d));
    const timer = setTimeout(() => child.kill('SIGKILL'), 30_000);
    child.on('error', reject);
    child.on('close', (code) => {
      clearTimeout(timer);
      resolve({ code, out });
    });
  });
}

describe('demo client', () => {
  // A loopback service that speaks the launcher bridge's protocol.
  let bridge: Server;
  let bridgeUrl: string;
  const seen: { method?: string; url?: string; secret?: string }[] = [];
  before(async () => {
    bridge = createServer((req, res) => {
      seen.push({ method: req.method, url: req.url, secret: req.headers['x-vexmoor-bridge'] as string });
      const ok = req.method === 'POST' && req.url === '/session-token' && req.headers['x-vexmoor-bridge'] === kSecret;
      res.writeHead(ok ? 200 : 403, { 'Content-Type': 'application/json' });
      res.end(ok ? JSON.stringify({ account_id: 100001, display_name: '<col=ff981f>Wrenna</col> of Hollowmere', token: 'fresh-token-0123456789abcdef' }) : '{"error":"forbidden"}');
    });
    await new Promise<void>((ok) => bridge.listen(0, '127.0.0.1', ok));
    bridgeUrl = `http://127.0.0.1:${(bridge.address() as AddressInfo).port}`;
  });
  // A loopback world that takes each launch token it knows once, as the game server does.
  let world: Server;
  let worldUrl: string;
  const unspent = new Set<string>();
  const redeemed: string[] = [];
  before(async () => {
    world = createServer((req, res) => {
      let body = '';
      req.on('data', (d) => (body += d));
      req.on('end', () => {
        const token = (() => {
          try {
            return JSON.parse(body).token as string;
          } catch {
            return '';
          }
        })();
        redeemed.push(token);
        const ok = req.method === 'POST' && req.url === '/game/redeem' && unspent.delete(token);
        res.writeHead(ok ? 200 : 401, { 'Content-Type': 'application/json' });
        res.end(ok ? JSON.stringify({ account_id: 100001, display_name: '<col=ff981f>Wrenna</col>' }) : '{"error":"That launch token is not valid any more."}');
      });
    });
    await new Promise<void>((ok) => world.listen(0, '127.0.0.1', ok));
    worldUrl = `http://127.0.0.1:${(world.address() as AddressInfo).port}/`;
  });
  after(() => new Promise<void>((ok) => bridge.close(() => ok())));
  after(() => new Promise<void>((ok) => world.close(() => ok())));

  it('joins the world with its launch token, then again with the fresh one, each spent once', async () => {
    unspent.add(kToken).add('fresh-token-0123456789abcdef');
    redeemed.length = 0;
    const r = await runClient([`-Dvexmoor.launchtoken=${kToken}`], {
      VEXMOOR_LAUNCHER_BRIDGE: bridgeUrl,
      VEXMOOR_LAUNCHER_SECRET: kSecret,
      VEXMOOR_DEMO_WORLD: worldUrl,
    });
    assert.equal(r.code, 0, r.out);
    assert.match(r.out, /^world: joined as Wrenna \(account 100001\)$/m);
    assert.match(r.out, /^world: joined again as Wrenna \(account 100001\)$/m);
    assert.deepEqual(redeemed, [kToken, 'fresh-token-0123456789abcdef']);
    for (const secret of [kToken, 'fresh-token-0123456789abcdef']) assert.ok(!r.out.includes(secret), `printed in full: ${secret}`);
  });

  it('a spent token is refused by the world, and the client says so and exits 0', async () => {
    redeemed.length = 0;
    const r = await runClient([`-Dvexmoor.launchtoken=${kToken}`], { VEXMOOR_DEMO_WORLD: worldUrl });
    assert.equal(r.code, 0, r.out);
    assert.match(r.out, /^world: refused \(HTTP 401 That launch token is not valid any more\.\)$/m);
    assert.deepEqual(redeemed, [kToken]);
  });

  it('without a world or without a token it joins nowhere', async () => {
    redeemed.length = 0;
    assert.match((await runClient([`-Dvexmoor.launchtoken=${kToken}`], {})).out, /^world: none named/m);
    assert.match((await runClient([], { VEXMOOR_DEMO_WORLD: worldUrl })).out, /^world: no launch token/m);
    assert.deepEqual(redeemed, []);
  });

  it('prints who it plays for, asks the bridge for a token, and exits 0', async () => {
    const r = await runClient(
      [`-Dvexmoor.launchtoken=${kToken}`, '-Dvexmoor.displayname=<col=ff981f>Wrenna</col> of Hollowmere', '-Dvexmoor.look=634', '-Dvexmoor.graphics=hd', '-Dvexmoor.memory=2048'],
      { VEXMOOR_LAUNCHER_BRIDGE: bridgeUrl, VEXMOOR_LAUNCHER_SECRET: kSecret, VX_SESSION_ID: kToken, VX_CHARACTER_ID: '100001', VX_DISPLAY_NAME: 'Wrenna' },
    );
    assert.equal(r.code, 0, r.out);
    assert.match(r.out, /Orvel demo client 1\.8\.3/);
    assert.match(r.out, /player: Wrenna of Hollowmere, look 634/);
    assert.match(r.out, /-Dvexmoor\.graphics = hd/);
    assert.match(r.out, /\$VX_CHARACTER_ID = 100001/);
    assert.match(r.out, /\$VEXMOOR_LAUNCHER_SECRET = \(48 characters\)/);
    assert.match(r.out, /bridge: fresh token fres\.\.\. \(28 characters\), account 100001, name Wrenna of Hollowmere/);
    assert.deepEqual(seen.at(-1), { method: 'POST', url: '/session-token', secret: kSecret });
    for (const secret of [kToken, kSecret, 'fresh-token-0123456789abcdef']) assert.ok(!r.out.includes(secret), `printed in full: ${secret}`);
  });

  it('reports a refused bridge call and still exits 0', async () => {
    const r = await runClient([], { VEXMOOR_LAUNCHER_BRIDGE: bridgeUrl, VEXMOOR_LAUNCHER_SECRET: 'wrong' });
    assert.equal(r.code, 0, r.out);
    assert.match(r.out, /bridge: HTTP 403/);
    assert.match(r.out, /player: Adventurer, look standard/);
  });

  it('without bridge variables says so', async () => {
    const r = await runClient([], {});
    assert.equal(r.code, 0, r.out);
    assert.match(r.out, /bridge: none/);
  });

  it('an unreachable bridge is reported, not fatal', async () => {
    const r = await runClient([], { VEXMOOR_LAUNCHER_BRIDGE: 'http://127.0.0.1:1', VEXMOOR_LAUNCHER_SECRET: kSecret });
    assert.equal(r.code, 0, r.out);
    assert.match(r.out, /bridge: failed/);
  });
});
