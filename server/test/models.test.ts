import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { kItems } from '../src/items.js';
import { podiumModel } from '../src/models/characters.js';
import { encodeModel, type ModelJson } from '../src/models/format.js';
import { fitIcon, iconScreenBox } from '../src/models/iconFit.js';
import { Mesh, type Vec3 } from '../src/models/mesh.js';
import { box, extrude, lathe, rod, sphere, torus } from '../src/models/shapes.js';
import { kProducts } from '../src/stores/catalogue.js';
import { kHsItems } from '../src/stores/hiscoresSample.js';
import { kMarketItems } from '../src/stores/tradingPostItems.js';
import { type Running, kSample, runServer, signIn } from './helpers.js';

const bytes = (b64: string) => Buffer.from(b64, 'base64');

/** Reads a model back as the page would and fails on any inconsistency in the format. */
function readModel(json: ModelJson) {
  assert.equal(json.format, 1);
  const v = json.vertex_count;
  const f = json.face_count;
  const width = json.index_bits === 32 ? 4 : 2;
  const positions = bytes(json.positions);
  const indices = bytes(json.indices);
  assert.equal(positions.length, v * 6, 'positions');
  assert.equal(indices.length, f * 3 * width, 'indices');
  assert.equal(bytes(json.colours).length, f * 2, 'colours');
  assert.equal(bytes(json.flags).length, f, 'flags');
  for (let i = 0; i < f * 3; i++) {
    const index = width === 4 ? indices.readUInt32LE(4 * i) : indices.readUInt16LE(2 * i);
    assert.ok(index < v, `index ${i} out of range`);
  }
  if (json.alphas) assert.equal(bytes(json.alphas).length, f, 'alphas');
  const priorities = json.priorities ? [...bytes(json.priorities)] : [];
  if (json.priorities) assert.equal(priorities.length, f, 'priorities');
  assert.ok(priorities.every((p) => p <= 11), 'priorities 0 to 11');
  let textured = 0;
  if (json.textures) {
    const faceTextures = bytes(json.face_textures!);
    assert.equal(faceTextures.length, f, 'face_textures');
    assert.ok(json.textures.length <= 16);
    for (const t of json.textures) assert.deepEqual([...bytes(t.png).subarray(1, 4)], [0x50, 0x4e, 0x47], 'a PNG');
    for (const n of faceTextures) {
      assert.ok(n <= json.textures.length, 'texture number');
      if (n > 0) textured++;
    }
    assert.equal(bytes(json.uvs!).length, textured * 6 * 4, 'six floats per textured face');
  }
  return { positions: new Int16Array(positions.buffer.slice(positions.byteOffset, positions.byteOffset + positions.length)), textured };
}

/** Every face's normal (v1 - v0) x (v2 - v0) points away from the solid's middle. */
function facesOutwards(mesh: Mesh, middle: Vec3 = [0, 0, 0]): boolean {
  return mesh.faces.every(({ corners }) => {
    const [a, b, c] = corners.map((i) => mesh.vertices[i]);
    const e1 = [b[0] - a[0], b[1] - a[1], b[2] - a[2]];
    const e2 = [c[0] - a[0], c[1] - a[1], c[2] - a[2]];
    const n = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]];
    const centre = [0, 1, 2].map((k) => (a[k] + b[k] + c[k]) / 3 - middle[k]);
    const area = Math.hypot(n[0], n[1], n[2]);
    return area < 1e-9 || n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2] > 0;
  });
}

describe('mesh builder', () => {
  it('turns every face of its solids outwards, after turning and mirroring too', () => {
    const paint = { colour: 0 };
    const cases: [string, Mesh, Vec3?][] = [
      ['box', box(10, 20, 30, paint)],
      ['cylinder by lathe', lathe([[5, -10], [5, 10]], 8, paint, { caps: true })],
      ['cone to a point', lathe([[0, -10], [6, 10]], 7, paint, { caps: true })],
      ['sphere', sphere(10, 6, 8, paint)],
      ['extruded concave outline', extrude([[0, -20], [10, 0], [0, -5], [-10, 0]], 4, paint), [0, -8, 0]],
      ['outline given the other way round', extrude([[-10, 0], [0, -5], [10, 0], [0, -20]], 4, paint), [0, -8, 0]],
      ['rod along a slant', rod([0, 0, 0], [10, -20, 5], 3, 5, paint), [5, -10, 2.5]],
      ['turned box', box(10, 20, 30, paint).rotate('x', 33).rotate('y', -70).rotate('z', 12)],
      ['mirrored box', box(10, 20, 30, paint).scale(-1, 1, 1)],
    ];
    for (const [name, mesh, middle] of cases) assert.ok(facesOutwards(mesh, middle), name);
    // A ring faces away from its tube's middle line, inside and out.
    const ring = torus(20, 4, 8, 12, paint);
    assert.ok(
      ring.faces.every(({ corners }) => {
        const [a, b, c] = corners.map((i) => ring.vertices[i]);
        const centre: Vec3 = [(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3];
        const r = Math.hypot(centre[0], centre[2]);
        const m = new Mesh();
        m.faces.push({ corners: [0, 1, 2], paint, uvs: null });
        m.vertices.push(a, b, c);
        return facesOutwards(m, [(centre[0] / r) * 20, 0, (centre[2] / r) * 20]);
      }),
    );
  });

  it('writes 32-bit indices when asked or when 16 bits cannot count the vertices', () => {
    const small = box(2, 2, 2, { colour: 5 });
    assert.equal(encodeModel(small, { kind: 'npc' }).index_bits, 16);
    const wide = encodeModel(small, { kind: 'npc', wide: true });
    assert.equal(wide.index_bits, 32);
    readModel(wide);
    const big = new Mesh();
    for (let i = 0; i < 70_000; i++) big.vertex(i % 100, 0, 0);
    big.face(0, 1, 69_999, { colour: 1 });
    const json = encodeModel(big, { kind: 'npc' });
    assert.equal(json.index_bits, 32);
    assert.equal(bytes(json.indices).readUInt32LE(8), 69_999);
  });

  it('fits an icon inside the picture with room for its outline and shadow', () => {
    const blade = extrude([[0, -300], [20, 0], [-20, 0]], 6, { colour: 1 });
    const v = Int16Array.from(blade.vertices.flat().map(Math.round));
    for (const zan2d of [0, 256, 1792]) {
      const icon = fitIcon(v, { xan2d: 60, yan2d: 0, zan2d });
      const b = iconScreenBox(v, icon);
      assert.ok(!b.clipped && b.minX >= 1 && b.maxX <= 34 && b.minY >= 1 && b.maxY <= 30, `zan2d ${zan2d}: ${JSON.stringify(b)}`);
      assert.ok(b.maxX - b.minX >= 24 || b.maxY - b.minY >= 22, `zan2d ${zan2d} fills the picture: ${JSON.stringify(b)}`);
    }
  });
});

describe('model routes', () => {
  let s: Running;
  let token: string;
  before(async () => {
    s = await runServer();
    token = await signIn(s);
  });
  after(() => s.stop());

  const model = async (path: string, bearer?: string) => {
    const r = await s.call('GET', path, undefined, bearer);
    assert.equal(r.status, 200, `${path}: ${r.text}`);
    return r.json as ModelJson;
  };

  it('serves every demo item with a valid model whose icon fills the inventory picture', async () => {
    assert.ok(kItems.length >= 30);
    const seen = { textured: 0, animated: 0, alpha: 0, priorities: 0 };
    for (const item of kItems) {
      const json = await model(`/launcher/v2/model/item/${item.id}`);
      assert.equal(json.kind, 'item', item.name);
      const { positions, textured } = readModel(json);
      assert.ok(json.face_count > 0 && json.icon, item.name);
      const b = iconScreenBox(positions, json.icon);
      assert.ok(!b.clipped && b.minX >= 0 && b.maxX <= 35 && b.minY >= 0 && b.maxY <= 31, `${item.name} inside: ${JSON.stringify(b)}`);
      assert.ok(b.maxX - b.minX >= 18 || b.maxY - b.minY >= 16, `${item.name} large enough: ${JSON.stringify(b)}`);
      if (textured) seen.textured++;
      if (json.textures?.some((t) => t.anim[0] > 0 && t.anim[1] > 0)) seen.animated++;
      if (json.alphas) seen.alpha++;
      if (json.priorities) seen.priorities++;
    }
    assert.ok(seen.textured >= 2 && seen.animated >= 1 && seen.alpha >= 3 && seen.priorities >= 5, JSON.stringify(seen));
    const cape = await model('/launcher/v2/model/item/1305');
    assert.deepEqual(cape.textures?.[0].anim, [3, 1], "the warden's cloak's hem ripples downwards");
  });

  it('uses the same ids and names as the store, the Trading Post and the hiscores', () => {
    const names = new Map(kItems.map((i) => [i.id, i.name]));
    assert.equal(names.size, kItems.length, 'ids are unique');
    for (const m of kMarketItems) assert.equal(names.get(m.obj), m.name, `Trading Post ${m.obj}`);
    for (const h of kHsItems) assert.equal(names.get(h.id), h.name, `hiscores ${h.id}`);
    for (const p of kProducts) {
      for (const g of p.grants) if (g.type === 'item' && g.obj !== undefined) assert.ok(names.has(g.obj), `store product ${p.id} grants ${g.obj}`);
      if (p.tryOn) assert.ok(names.has(p.tryOn.obj), `store product ${p.id} tries on ${p.tryOn.obj}`);
    }
  });

  it('serves the npcs, bosses with 32-bit indices, and answers unknown models with 404', async () => {
    for (const id of [9001, 9002, 9101, 9102, 9103, 9104, 9105]) {
      const json = await model(`/launcher/v2/model/npc/${id}`);
      assert.equal(json.kind, 'npc');
      assert.equal(json.index_bits, id > 9100 ? 32 : 16, `npc ${id}`);
      readModel(json);
    }
    for (const path of ['/launcher/v2/model/item/1', '/launcher/v2/model/npc/4151', '/launcher/v2/model/spell/4151', '/launcher/v2/model/item/abc']) {
      const r = await s.call('GET', path);
      assert.equal(r.status, 404, path);
      assert.equal(typeof r.json.error, 'string', path);
    }
    const viaApi = await s.call('GET', '/api/launcher/v2/model/item/4151');
    assert.equal(viaApi.status, 200);
  });

  it("answers only the signed-in account's own characters", async () => {
    const own = await model(`/auth/v2/model/character/${kSample.username}`, token);
    assert.equal(own.kind, 'character');
    readModel(own);
    // The sample character is a ranger: the warden's cloak brings its rippling texture.
    assert.ok(own.textures?.some((t) => t.anim[0] === 3));

    const other = await s.call('POST', '/auth/account/register', { username: 'Bramble', password: 'longenough' });
    assert.equal(other.status, 200, other.text);
    const cases: [string, string, string | null, number][] = [
      ['no session', kSample.username, null, 401],
      ["another account's character", 'Bramble', token, 404],
      ['a name nobody has', 'Nobody', token, 404],
      ['a name in another case', kSample.username.toUpperCase(), token, 404],
      ['a broken escape', '%E0%A4%A', token, 404],
      ['their own, for the other account', 'Bramble', other.json.session, 200],
      ['ours, for the other account', kSample.username, other.json.session, 404],
    ];
    for (const [name, login, bearer, status] of cases) {
      const r = await s.call('GET', `/auth/v2/model/character/${login}`, undefined, bearer);
      assert.equal(r.status, status, `${name}: ${r.text}`);
      if (status !== 200) assert.equal(typeof r.json.error, 'string', name);
    }
  });

  it('stands a podium place on a plinth of its rank', () => {
    const places = ([1, 2, 3] as const).map((rank) => podiumModel(rank, { name: 'Ashwick', className: 'Warden' }));
    for (const p of places) readModel(p);
    // The same player on each step: the plinth (12 faces) and one pip (12 faces) per rank differ.
    assert.deepEqual(places.map((p) => p.face_count - places[0].face_count), [0, 12, 24]);
    const plinth = (p: ModelJson, rank: number) => bytes(p.colours).subarray(2 * (p.face_count - 12 - 12 * rank), 2 * (p.face_count - 12 * rank)).toString('hex');
    assert.equal(new Set(places.map((p, i) => plinth(p, i + 1))).size, 3, 'gold, silver and bronze');
  });
});
