// Shields, headgear, body armour, capes, boots and gloves, built as they sit on a wearer
// standing with the viewer in front (y down, -z towards the viewer).
import { Mesh } from '../mesh.js';
import { box, extrude, lathe, rod, sphere, torus } from '../shapes.js';
import { type BuiltItem, type Kit, turn } from './kit.js';

const kFrontOn = { xan2d: turn(12), yan2d: turn(20), zan2d: 0 };

export function shield(k: Kit): BuiltItem {
  const m = lathe([[0, -12], [30, -10], [55, -4], [60, 0], [60, 6], [0, 6]], 16, k.main).rotate('x', 90);
  m.add(torus(60, 4, 6, 16, k.accent).rotate('x', 90));
  m.add(sphere(14, 4, 8, k.accent).move(0, 0, -10));
  // Four studs round the boss, drawn over the face.
  for (let i = 0; i < 4; i++) {
    const a = (i * Math.PI) / 2 + Math.PI / 4;
    m.add(box(7, 7, 4, { ...k.light, priority: 2 }).move(Math.cos(a) * 38, Math.sin(a) * 38, -6));
  }
  return { mesh: m, angles: kFrontOn };
}

export function kiteshield(k: Kit): BuiltItem {
  const outline: Array<[number, number]> = [[0, -90], [45, -80], [50, -40], [40, 10], [0, 90], [-40, 10], [-50, -40], [-45, -80]];
  const m = extrude(outline, 10, { sides: k.accent, front: k.main, back: k.dark });
  // The heron: a pale chevron and a neck, laid on the face with a higher priority.
  m.add(extrude([[0, -30], [30, 0], [30, 14], [0, -14], [-30, 14], [-30, 0]], 2, { ...k.accent, priority: 3 }).move(0, 10, -6));
  m.add(extrude([[-3, -62], [3, -62], [3, -20], [-3, -20]], 2, { ...k.accent, priority: 3 }).move(0, 0, -6));
  return { mesh: m, angles: kFrontOn };
}

export function helm(k: Kit): BuiltItem {
  const m = lathe(
    [[0, -50], [26, -46], [40, -32], [45, -10], [45, 22], [40, 22], [40, -8], [35, -28], [22, -40], [0, -44]],
    12,
    k.main,
  );
  m.add(box(56, 6, 6, { ...k.dark, priority: 3 }).move(0, -4, -44));
  m.add(box(8, 30, 6, { ...k.dark, priority: 3 }).move(0, 10, -44));
  // A crest of feathers along the top, front to back.
  const feather = extrude([[0, 0], [14, -30], [30, -44], [22, -10]], 4, k.accent).rotate('y', 90);
  for (const z of [-24, -8, 8]) m.add(feather.clone().move(0, -44, z));
  return { mesh: m, angles: { xan2d: turn(15), yan2d: turn(40), zan2d: 0 } };
}

export function crown(k: Kit): BuiltItem {
  const m = lathe([[34, -10], [34, 12], [29, 12], [29, -10]], 16, k.main, { closed: true });
  for (let i = 0; i < 8; i++) {
    const a = (i * 2 * Math.PI) / 8;
    const [x, z] = [Math.cos(a) * 31, Math.sin(a) * 31];
    m.add(rod([x, -8, z], [x * 1.05, -40, z * 1.05], 5, 4, k.main, 0.5));
    m.add(sphere(5, 3, 5, k.accent).move(Math.cos(a + 0.4) * 34, -8, Math.sin(a + 0.4) * 34));
  }
  return { mesh: m, angles: { xan2d: turn(25), yan2d: 0, zan2d: 0 } };
}

export function hat(k: Kit): BuiltItem {
  const m = lathe([[0, -2], [70, -2], [72, 2], [0, 2]], 16, k.main);
  m.add(lathe([[0, -44], [26, -42], [32, -30], [32, -2], [0, -2]], 12, k.main));
  m.add(lathe([[33, -16], [33, -4], [0, -4]], 12, k.accent));
  return { mesh: m, angles: { xan2d: turn(20), yan2d: 0, zan2d: 0 } };
}

export function platebody(k: Kit): BuiltItem {
  const m = new Mesh();
  m.add(extrude([[-40, -60], [40, -60], [34, 10], [-34, 10]], 44, { sides: k.dark, front: k.main, back: k.main }));
  m.add(box(60, 24, 38, k.dark).move(0, 22, 0));
  for (const x of [-46, 46]) {
    m.add(sphere(18, 4, 8, k.main).scale(1, 0.8, 1).move(x, -52, 0));
    m.add(box(22, 50, 22, k.main).move(x * 1.05, -18, 0));
  }
  // Rivets along the collar and down the middle.
  for (const [x, y] of [[-28, -54], [-10, -54], [10, -54], [28, -54], [0, -30], [0, -10]]) {
    m.add(box(6, 6, 2, { ...k.accent, priority: 2 }).move(x, y, -23));
  }
  return { mesh: m, angles: kFrontOn };
}

export function platelegs(k: Kit): BuiltItem {
  const m = box(70, 16, 36, k.accent).move(0, -72, 0);
  for (const x of [-18, 18]) {
    m.add(box(30, 70, 30, k.main).move(x, -30, 0));
    m.add(box(26, 60, 26, k.main).move(x, 36, 0));
    m.add(box(22, 14, 6, { ...k.dark, priority: 2 }).move(x, 6, -17));
  }
  return { mesh: m, angles: kFrontOn };
}

/** A cloth hanging from the shoulders, its outside towards the viewer. */
export function cape(k: Kit): BuiltItem {
  const m = new Mesh();
  const [cols, rows] = [6, 8];
  const outer: number[][] = [];
  const inner: number[][] = [];
  for (let r = 0; r <= rows; r++) {
    outer.push([]);
    inner.push([]);
    for (let c = 0; c <= cols; c++) {
      const spread = 26 + (r / rows) * 24; // wider at the hem
      const x = ((c / cols) * 2 - 1) * spread;
      const y = -80 + r * 20;
      const z = -Math.cos(((c / cols) * 2 - 1) * 1.3) * 14 + Math.sin(c * 1.7 + r) * (r / rows) * 4;
      outer[r].push(m.vertex(x, y, z));
      inner[r].push(m.vertex(x, y, z + 3));
    }
  }
  const outside = { ...k.surface, flat: false };
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++) {
      m.quad(outer[r][c], outer[r + 1][c], outer[r + 1][c + 1], outer[r][c + 1], outside);
      m.quad(inner[r][c], inner[r][c + 1], inner[r + 1][c + 1], inner[r + 1][c], k.dark);
    }
  }
  m.add(torus(22, 5, 6, 12, k.accent).scale(1.3, 0.6, 0.8).move(0, -82, 4));
  return { mesh: m, textures: k.textures, angles: { xan2d: turn(8), yan2d: turn(15), zan2d: 0 } };
}

export function boots(k: Kit): BuiltItem {
  const m = new Mesh();
  for (const x of [-20, 20]) {
    m.add(box(22, 40, 22, k.main).move(x, -20, 6));
    m.add(box(22, 14, 44, k.main).move(x, 7, -4));
    m.add(box(24, 4, 46, k.accent).move(x, 16, -4));
    m.add(box(24, 6, 24, { ...k.accent, priority: 1 }).move(x, -38, 6));
  }
  return { mesh: m, angles: { xan2d: turn(15), yan2d: turn(35), zan2d: 0 } };
}

export function gloves(k: Kit): BuiltItem {
  const m = new Mesh();
  for (const side of [-1, 1]) {
    const hand = new Mesh();
    hand.add(box(30, 34, 12, k.main));
    for (let f = 0; f < 4; f++) hand.add(box(6, 20, 10, k.main).move(-10.5 + f * 7, -26, 0));
    hand.add(box(8, 18, 10, k.main).rotate('z', 40 * side).move(18 * side, -4, 0));
    hand.add(box(34, 12, 16, k.accent).move(0, 22, 0));
    m.add(hand.rotate('z', -12 * side).move(24 * side, 0, 0));
  }
  return { mesh: m, angles: { xan2d: turn(10), yan2d: 0, zan2d: 0 } };
}
