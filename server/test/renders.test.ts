import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { inflateSync } from 'node:zlib';
import { strToU8, unzipSync, zipSync } from 'fflate';
import { type Running, runServer, signIn } from './helpers.js';

const png = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function renderZip(info: object, extra: Record<string, Uint8Array> = {}): Uint8Array {
  return zipSync({ 'info.json': strToU8(JSON.stringify(info)), '00.png': png, '01.png': png, ...extra });
}

async function upload(s: Running, path: string, body: Uint8Array, token: string | null) {
  const headers: Record<string, string> = { 'Content-Type': 'application/zip' };
  if (token) headers.Authorization = `Bearer ${token}`;
  const res = await fetch(`${s.base}${path}`, { method: "POST", headers, body: Buffer.from(body) });
  return { status: res.status, json: await res.json().catch(() => null) };
}

describe('renders', () => {
  let s: Running;
  let admin: string;
  before(async () => {
    s = await runServer();
    admin = await signIn(s);
  });
  after(() => s.stop());

  it('nothing stored: any status but 200', async () => {
    const res = await fetch(`${s.base}/launcher/renders/9999/icon?since=0`);
    assert.equal(res.status, 304);
  });

  it('a new server offers sample icons whose frames are real PNG pictures', async () => {
    const res = await fetch(`${s.base}/launcher/renders/4151/icon?since=0`);
    assert.equal(res.status, 200);
    const members = unzipSync(new Uint8Array(await res.arrayBuffer()));
    const info = JSON.parse(Buffer.from(members['info.json']).toString());
    assert.equal(info.name, 'Frostbrand dagger');
    assert.equal(String(info.time), res.headers.get('x-render-time'));
    for (let f = 0; f < info.frames; f++) {
      const frame = Buffer.from(members[`${String(f).padStart(2, '0')}.png`]);
      assert.equal(frame.subarray(1, 4).toString(), 'PNG');
      assert.equal(frame.readUInt32BE(16), 32, 'width');
    }
    // The picture decodes: IDAT inflates to 32 rows of 1 + 32*4 bytes.
    const png = Buffer.from(members['00.png']);
    const idatLength = png.readUInt32BE(33);
    assert.equal(png.subarray(37, 41).toString(), 'IDAT');
    assert.equal(inflateSync(png.subarray(41, 41 + idatLength)).length, 32 * (1 + 32 * 4));
  });

  it('a staff upload is served while newer than "since", with only frames and info.json', async () => {
    const body = renderZip({ name: '<col=ff981f>Frostbrand</col> dagger', time: 1765700000000, frames: 2, delays: [80, 80] }, {
      'notes.txt': strToU8('left out'),
      '1.png': png,
      'sub/02.png': png,
    });
    const up = await upload(s, '/auth/admin/renders/-4151/icon', body, admin);
    assert.equal(up.status, 200, JSON.stringify(up.json));

    const res = await fetch(`${s.base}/launcher/renders/-4151/icon?since=0`);
    assert.equal(res.status, 200);
    assert.equal(res.headers.get('x-render-time'), '1765700000000');
    assert.equal(res.headers.get('content-type'), 'application/zip');
    const members = Object.keys(unzipSync(new Uint8Array(await res.arrayBuffer()))).sort();
    assert.deepEqual(members, ['00.png', '01.png', 'info.json']);

    assert.equal((await fetch(`${s.base}/launcher/renders/-4151/icon?since=1765700000000`)).status, 304);
    assert.equal((await fetch(`${s.base}/launcher/renders/-4151/item?since=0`)).status, 304, 'kinds are separate');
  });

  describe('refused uploads', () => {
    const good = renderZip({ name: 'Rimewood bow', time: 5, frames: 2 });
    const cases: { name: string; path?: string; body?: Uint8Array; who: 'admin' | 'player' | 'none'; status: number }[] = [
      { name: 'no session', who: 'none', status: 401 },
      { name: 'a player who is not staff', who: 'player', status: 403 },
      { name: 'not a zip', body: strToU8('plain text'), who: 'admin', status: 400 },
      { name: 'no info.json', body: zipSync({ '00.png': png }), who: 'admin', status: 400 },
      { name: 'last frame missing', body: renderZip({ name: 'x', time: 1, frames: 3 }), who: 'admin', status: 400 },
      { name: 'negative time', body: renderZip({ name: 'x', time: -1, frames: 1 }), who: 'admin', status: 400 },
      { name: 'bad item id', path: '/auth/admin/renders/12ab/icon', who: 'admin', status: 400 },
      { name: 'item id beyond 64 bits', path: '/auth/admin/renders/9223372036854775808/icon', who: 'admin', status: 400 },
      { name: 'unknown kind', path: '/auth/admin/renders/1/portrait', who: 'admin', status: 400 },
    ];
    for (const c of cases) {
      it(c.name, async () => {
        let token: string | null = null;
        if (c.who === 'admin') token = admin;
        if (c.who === 'player') {
          const reg = await s.call('POST', '/auth/account/register', { username: `Player ${Math.floor(Math.random() * 9000 + 1000)}`, password: 'just-a-player' });
          token = reg.json.session;
        }
        const r = await upload(s, c.path ?? '/auth/admin/renders/77/item', c.body ?? good, token);
        assert.equal(r.status, c.status);
        assert.equal(typeof r.json?.error, 'string');
      });
    }
  });

  it('a bad "since" is a 400', async () => {
    assert.equal((await fetch(`${s.base}/launcher/renders/1/icon?since=soon`)).status, 400);
  });
});
