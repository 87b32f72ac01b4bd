// The demo world's npcs: a warden and a wisp of the moor, and the five bosses the hiscores
// count kills of. Bosses are big: they come with 32-bit indices.
import { dressedBody } from './body.js';
import { fromRgb } from './colour.js';
import { encodeModel, type ModelJson } from './format.js';
import { Mesh, type Paint, type Vec3 } from './mesh.js';
import { box, extrude, planar, rod, sphere } from './shapes.js';
import { drawTexture, type ModelTexture } from './textures.js';

const paint = (rgb: number, extra: Omit<Paint, 'colour'> = {}): Paint => ({ colour: fromRgb(rgb), ...extra });

interface Npc {
  name: string;
  build(): { mesh: Mesh; textures?: ModelTexture[] };
  wide?: boolean;
}

/** A serpent's body: beads along a path, shrinking to the tail. */
function serpent(points: Vec3[], radius: number, look: Paint): Mesh {
  const m = new Mesh();
  points.forEach((p, i) => m.add(sphere(radius * (1 - (i / points.length) * 0.7), 5, 8, look).move(...p)));
  return m;
}

function marshWisp() {
  const m = sphere(30, 6, 10, paint(0x9fffd0, { alpha: 140 })).move(0, -120, 0);
  m.add(sphere(14, 4, 8, paint(0xf0fff0)).move(0, -120, 0));
  for (let i = 1; i <= 5; i++) m.add(sphere(14 - i * 2, 3, 6, paint(0x9fffd0, { alpha: 120 + i * 20 })).move(Math.sin(i) * 10, -120 + i * 18, i * 6));
  return { mesh: m };
}

function iceWyrm() {
  const frost = drawTexture('frost', 0x7fb8e0, 0xf0ffff);
  const scales = paint(0x7fb8e0, { texture: planar(0, 1, 60, 0) });
  const points: Vec3[] = [];
  for (let i = 0; i < 14; i++) points.push([Math.sin(i * 0.6) * 80, -40 - Math.cos(i * 0.45) * 60 + i * 4, i * 30 - 120]);
  const m = serpent(points, 46, scales);
  points.slice(0, 10).forEach((p, i) => m.add(rod([p[0], p[1] - 36 + i * 2, p[2]], [p[0], p[1] - 70 + i * 3, p[2] + 10], 8, 4, paint(0xe0f8ff), 0.5)));
  const head = sphere(50, 5, 8, scales).scale(1, 0.8, 1.5).move(points[0][0], points[0][1] - 30, points[0][2] - 60);
  for (const x of [-22, 22]) {
    head.add(box(10, 8, 4, paint(0x2040ff, { priority: 4 })).move(points[0][0] + x, points[0][1] - 50, points[0][2] - 118));
    head.add(rod([points[0][0] + x, points[0][1] - 60, points[0][2] - 60], [points[0][0] + x * 2, points[0][1] - 130, points[0][2] - 20], 9, 5, paint(0xf0f0ff), 1));
  }
  m.add(head);
  return { mesh: m, textures: [frost] };
}

function bogMatriarch() {
  const moss = paint(0x4a6a2a);
  const m = sphere(110, 6, 12, moss).scale(1.2, 0.8, 1).move(0, -90, 0);
  m.add(sphere(60, 5, 10, paint(0x5a7a3a)).scale(1.2, 0.8, 1).move(0, -190, -40));
  m.add(box(80, 8, 10, paint(0x2a1a10, { priority: 3 })).move(0, -176, -106));
  for (const x of [-30, 30]) m.add(sphere(14, 4, 6, paint(0xf0d040)).move(x, -222, -82));
  for (const x of [-110, 110]) m.add(rod([x, -120, -20], [x * 1.3, -20, -70], 20, 6, moss, 14));
  for (let i = 0; i < 9; i++) m.add(rod([(i - 4) * 14, -236, -30], [(i - 4) * 22, -300, -10 + (i % 3) * 12], 3, 3, paint(0x8a7a3a), 1));
  return { mesh: m };
}

function hollowKing() {
  const { mesh, textures } = dressedBody({ skin: 0xd8d0b8, hair: 0x2a2a2a, shirt: 0x3a2a4a, trousers: 0x2a2030, shoes: 0x1a1a1a }, [4311, 4310, 1307, 1304, 1309]);
  // Hollow eyes over the face.
  for (const x of [-8, 8]) mesh.add(box(8, 8, 2, paint(0x080808, { priority: 5 })).move(x, -178, -17));
  return { mesh: mesh.scale(1.3), textures };
}

function leviathan() {
  const water = drawTexture('ripple', 0x2a6a7a, 0x9fe0e0, [2, 2]);
  const hide = paint(0x2a6a7a, { texture: planar(0, 2, 80, 0) });
  const points: Vec3[] = [];
  for (let i = 0; i < 12; i++) points.push([i * 40 - 220, -60 - Math.sin(i * 0.7) * 50, Math.cos(i * 0.5) * 40]);
  const m = serpent(points, 60, hide);
  m.add(sphere(66, 5, 10, hide).scale(1.6, 0.9, 1).move(-290, -70, 0));
  for (let i = 0; i < 6; i++) m.add(rod([-350 + i * 8, -46, -30 + i * 12], [-360 + i * 8, -20, -30 + i * 12], 5, 3, paint(0xf0f0e0), 0.5));
  m.add(box(12, 12, 4, paint(0xffe040, { priority: 4 })).move(-320, -100, -60));
  for (let i = 1; i < 10; i += 2) m.add(extrude([[0, 0], [20, -50], [40, 0]], 6, paint(0x5ab0b0)).move(points[i][0] - 20, points[i][1] - 40, points[i][2]));
  return { mesh: m, textures: [water] };
}

function emberColossus() {
  const embers = drawTexture('embers', 0x4a3a34, 0xff7a1f, [1, 1]);
  const rock = (sx: number, sy: number, sz: number) => box(sx, sy, sz, paint(0x4a3a34, { texture: planar(0, 1, 50, 0) }));
  const m = rock(150, 150, 90).move(0, -250, 0);
  m.add(rock(80, 60, 70).move(0, -360, -10));
  for (const x of [-20, 20]) m.add(box(14, 8, 4, paint(0xffd040, { priority: 4 })).move(x, -366, -47));
  for (const x of [-110, 110]) {
    m.add(rock(60, 120, 60).move(x, -260, 0));
    m.add(rock(70, 70, 70).move(x * 1.05, -160, -10));
  }
  for (const x of [-40, 40]) m.add(rock(60, 170, 60).move(x, -85, 0));
  return { mesh: m, textures: [embers] };
}

const kNpcs: Readonly<Record<number, Npc>> = {
  9001: { name: 'Moorland warden', build: () => dressedBody({ skin: 0xd8a878, hair: 0x6a4020, shirt: 0x2f5a4a, trousers: 0x3a3a2a, shoes: 0x3a2414 }, [1163, 1304, 1309, 1301, 1302, 1305, 4714]) },
  9002: { name: 'Marsh wisp', build: marshWisp },
  9101: { name: 'Ice Wyrm', build: iceWyrm, wide: true },
  9102: { name: 'Bog Matriarch', build: bogMatriarch, wide: true },
  9103: { name: 'Hollow King', build: hollowKing, wide: true },
  9104: { name: 'Saltmarsh Leviathan', build: leviathan, wide: true },
  9105: { name: 'Ember Colossus', build: emberColossus, wide: true },
};

export const kNpcIds = Object.keys(kNpcs).map(Number);

export function npcName(id: number): string | null {
  return kNpcs[id]?.name ?? null;
}

export function npcModel(id: number): ModelJson | null {
  const npc = kNpcs[id];
  if (!npc) return null;
  const { mesh, textures } = npc.build();
  return encodeModel(mesh, { kind: 'npc', textures, wide: npc.wide });
}
