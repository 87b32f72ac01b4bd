// Blades, bows, staves and tools, built upright (tip at the top, y down) facing the viewer.
import { Mesh, type Vec3 } from '../mesh.js';
import { box, cylinder, extrude, path, rod, sphere } from '../shapes.js';
import { type BuiltItem, type Kit, turn } from './kit.js';

// Sword-like icons lie corner to corner, tip at the top right.
const kDiagonal = { xan2d: turn(8), yan2d: 0, zan2d: turn(-45) };

/** A blade with guard, grip and pommel; `length` of the blade, `width` at its base. */
function bladed(k: Kit, length: number, width: number, gripLength: number): Mesh {
  const m = new Mesh();
  const blade = extrude([[0, -length], [width / 2, -length + width], [width / 2, 0], [-width / 2, 0], [-width / 2, -length + width]], width / 4, {
    sides: k.light,
    front: k.look.alpha ? { ...k.surface, alpha: k.look.alpha } : k.surface,
    back: k.look.alpha ? { ...k.surface, alpha: k.look.alpha } : k.surface,
  });
  // A fuller down the middle of the blade, drawn over it.
  const fuller = box(width / 6, length * 0.6, width / 4 + 2, { ...k.dark, priority: 2 }).move(0, -length * 0.4, 0);
  m.add(blade).add(fuller);
  m.add(box(width * 2.4, width / 3, width / 2.5, k.paint(0xc8c8d0)).move(0, width / 6, 0));
  m.add(cylinder(width / 5, gripLength, 6, k.accent).move(0, width / 3 + gripLength / 2, 0));
  m.add(sphere(width / 3, 4, 6, k.paint(0xc8b89a)).move(0, width / 3 + gripLength + width / 4, 0));
  return m;
}

export function dagger(k: Kit): BuiltItem {
  return { mesh: bladed(k, 110, 26, 40), textures: k.textures, angles: kDiagonal };
}

export function sword(k: Kit): BuiltItem {
  return { mesh: bladed(k, 200, 28, 46), textures: k.textures, angles: kDiagonal };
}

export function whip(k: Kit): BuiltItem {
  const m = new Mesh();
  m.add(cylinder(7, 60, 6, k.accent).move(0, 30, 0));
  m.add(box(20, 6, 20, k.paint(0xc8b89a)).move(0, 0, 0));
  // The vine loops round in a coil, thinning to its tip, with thorns along it.
  const points: Vec3[] = [];
  for (let i = 0; i <= 24; i++) {
    const a = (i / 24) * Math.PI * 2.2;
    const r = 70 - i * 1.6;
    points.push([Math.sin(a) * r - 10, -r * (1 - Math.cos(a)) * 0.8 - 4, Math.sin(a * 2) * 8]);
  }
  m.add(path(points, 6, 5, k.main, 2));
  for (let i = 3; i < 24; i += 4) m.add(rod(points[i], [points[i][0] + 6, points[i][1] - 8, points[i][2]], 2.5, 3, k.light, 0.5));
  return { mesh: m, angles: { xan2d: turn(20), yan2d: 0, zan2d: 0 } };
}

export function bow(k: Kit): BuiltItem {
  const m = new Mesh();
  const limb: Vec3[] = [];
  for (let i = 0; i <= 12; i++) {
    const t = i / 12 - 0.5;
    limb.push([-Math.cos(t * Math.PI) * 40 + 10, t * 220, 0]);
  }
  m.add(path(limb, 7, 5, k.main, 7));
  m.add(rod([limb[0][0], limb[0][1], 0], [limb[12][0], limb[12][1], 0], 1.2, 3, k.paint(0xf0f0e0)));
  m.add(cylinder(9, 36, 6, k.accent).move(limb[6][0], 0, 0));
  return { mesh: m, angles: { xan2d: turn(5), yan2d: 0, zan2d: turn(-45) } };
}

export function arrows(k: Kit): BuiltItem {
  const m = new Mesh();
  const offsets: Array<[number, number]> = [[-12, 0], [0, -4], [12, 0], [-6, 8], [6, 8]];
  for (const [x, z] of offsets) {
    m.add(rod([x, 70, z], [x, -70, z], 2.5, 4, k.main));
    m.add(rod([x, -70, z], [x, -92, z], 6, 4, k.accent, 0.5));
    m.add(extrude([[0, 0], [7, 10], [7, 28], [0, 20]], 1.5, k.paint(0xd0d0d0)).move(x, 48, z));
    m.add(extrude([[0, 0], [-7, 10], [-7, 28], [0, 20]], 1.5, k.paint(0xb0b0b0)).move(x, 48, z));
  }
  m.add(cylinder(22, 10, 8, k.paint(0x8a5a3a)).move(0, 10, 2));
  return { mesh: m, angles: { xan2d: turn(10), yan2d: 0, zan2d: turn(-45) } };
}

export function staff(k: Kit): BuiltItem {
  const m = new Mesh();
  m.add(rod([0, 160, 0], [0, -120, 0], 6, 6, k.main, 7));
  for (let i = 0; i < 3; i++) {
    const a = (i * 2 * Math.PI) / 3;
    m.add(rod([0, -118, 0], [Math.cos(a) * 16, -150, Math.sin(a) * 16], 3, 4, k.main, 2));
  }
  // A glowing ember held in the prongs, half see-through.
  m.add(sphere(13, 5, 8, k.paint(k.look.accent, { alpha: k.look.alpha ?? 0 })).move(0, -148, 0));
  m.add(sphere(6, 3, 6, k.paint(0xffe080)).move(0, -148, 0));
  return { mesh: m, angles: { xan2d: turn(10), yan2d: 0, zan2d: turn(-45) } };
}

export function trident(k: Kit): BuiltItem {
  const m = new Mesh();
  m.add(rod([0, 170, 0], [0, -100, 0], 5, 6, k.paint(0x6a5a4a)));
  m.add(box(70, 10, 12, k.surface).move(0, -100, 0));
  for (const x of [-30, 0, 30]) {
    const tip = x === 0 ? -190 : -165;
    m.add(extrude([[0, tip], [8, tip + 22], [4, tip + 18], [4, -104], [-4, -104], [-4, tip + 18], [-8, tip + 22]], 8, { sides: k.light, front: k.surface, back: k.surface }).move(x, 0, 0));
  }
  m.add(sphere(8, 4, 6, k.accent).move(0, -94, 0));
  return { mesh: m, textures: k.textures, angles: { xan2d: turn(10), yan2d: 0, zan2d: turn(-45) } };
}

function hafted(k: Kit, head: Mesh): Mesh {
  const m = new Mesh();
  m.add(rod([0, 110, 0], [0, -70, 0], 6, 6, k.accent, 7));
  m.add(head);
  return m;
}

export function pickaxe(k: Kit): BuiltItem {
  const head = extrude([[-80, -40], [-40, -70], [0, -76], [40, -70], [80, -40], [36, -58], [0, -62], [-36, -58]], 14, { sides: k.light, front: k.main, back: k.main });
  return { mesh: hafted(k, head), angles: { xan2d: turn(10), yan2d: 0, zan2d: turn(-40) } };
}

export function hatchet(k: Kit): BuiltItem {
  const head = extrude([[-8, -80], [46, -96], [54, -60], [46, -28], [-8, -44]], 10, { sides: k.light, front: k.main, back: k.main });
  return { mesh: hafted(k, head), angles: { xan2d: turn(10), yan2d: 0, zan2d: turn(-40) } };
}

export function fishingRod(k: Kit): BuiltItem {
  const m = new Mesh();
  m.add(rod([0, 120, 0], [0, -200, 0], 6, 6, k.main, 2));
  m.add(cylinder(8, 50, 6, k.paint(0xc8a070)).move(0, 80, 0));
  m.add(cylinder(12, 10, 8, k.accent).rotate('z', 90).move(10, 40, 0));
  m.add(rod([0, -200, 0], [30, -40, 0], 0.8, 3, k.paint(0xe0e0e0)));
  return { mesh: m, angles: { xan2d: turn(10), yan2d: 0, zan2d: turn(-45) } };
}
