// Jewellery, runes, resources, food, potions and curiosities.
import { Mesh } from '../mesh.js';
import { box, cylinder, extrude, lathe, planar, rod, sphere, torus } from '../shapes.js';
import { type BuiltItem, type Kit, turn } from './kit.js';

/** A cut stone: a flat table, a crown and a pointed pavilion. */
function cutStone(radius: number, paint: Kit['main']): Mesh {
  return lathe([[0, -radius * 0.5], [radius * 0.6, -radius * 0.5], [radius, -radius * 0.1], [radius, 0], [0, radius * 0.9]], 8, { ...paint, flat: true }, { start: 22.5 });
}

export function ring(k: Kit): BuiltItem {
  const m = torus(40, 7, 8, 20, k.main).rotate('x', 90);
  m.add(box(22, 8, 14, k.main).move(0, -44, 0));
  m.add(cutStone(16, k.paint(k.look.accent, { alpha: k.look.alpha ?? 0 })).move(0, -58, 0));
  return { mesh: m, angles: { xan2d: turn(20), yan2d: turn(30), zan2d: 0 }, share: 0.85 };
}

export function amulet(k: Kit): BuiltItem {
  const m = torus(60, 2.5, 4, 24, k.main).rotate('x', 90).scale(0.8, 1, 1).move(0, -40, 0);
  m.add(lathe([[0, -5], [26, -5], [28, 0], [26, 5], [0, 5]], 12, k.main).rotate('x', 90).move(0, 36, 0));
  m.add(cutStone(14, k.accent).rotate('x', -90).move(0, 36, -4));
  return { mesh: m, angles: { xan2d: turn(10), yan2d: 0, zan2d: 0 } };
}

export function rune(k: Kit): BuiltItem {
  const m = lathe([[0, -10], [38, -10], [44, 0], [38, 10], [0, 10]], 7, k.main, { start: 10 }).rotate('x', 90);
  // The rune's sign, a little proud of the stone.
  m.add(extrude([[-4, -24], [4, -24], [4, -4], [16, 10], [10, 16], [0, 6], [-10, 16], [-16, 10], [-4, -4]], 4, { ...k.accent, priority: 4 }).move(0, 0, -12));
  return { mesh: m, angles: { xan2d: turn(10), yan2d: 0, zan2d: 0 }, share: 0.85 };
}

export function bar(k: Kit): BuiltItem {
  const m = extrude([[-60, 20], [-46, -20], [46, -20], [60, 20]], 50, { sides: k.main, front: k.light, back: k.main });
  m.add(box(60, 2, 30, { ...k.accent, priority: 2 }).move(0, -21, 0));
  return { mesh: m, angles: { xan2d: turn(30), yan2d: turn(20), zan2d: 0 } };
}

export function ore(k: Kit): BuiltItem {
  // A lumpy rock: a sphere whose points are pushed in and out by a fixed pattern.
  const rock = sphere(50, 5, 7, { ...k.main, flat: true }).transform(([x, y, z]) => {
    const bump = 1 + 0.18 * Math.sin(x * 0.11 + z * 0.07) + 0.12 * Math.cos(y * 0.13);
    return [x * bump, y * bump * 0.8, z * bump];
  });
  for (const [x, y] of [[-18, -20], [14, -8], [-4, 14], [22, 18]]) rock.add(box(10, 10, 6, { ...k.accent, priority: 3 }).rotate('z', 30).move(x, y, -46));
  return { mesh: rock, angles: { xan2d: turn(10), yan2d: turn(20), zan2d: 0 }, share: 0.85 };
}

export function gem(k: Kit): BuiltItem {
  const m = cutStone(50, k.paint(k.look.main, { alpha: k.look.alpha ?? 0 }));
  m.add(cutStone(18, k.paint(k.look.accent, { alpha: k.look.alpha ?? 0 })).move(0, -2, 0));
  return { mesh: m, angles: { xan2d: turn(30), yan2d: turn(15), zan2d: 0 }, share: 0.85 };
}

export function logs(k: Kit): BuiltItem {
  const m = new Mesh();
  const bark = { ...k.main, flat: false, texture: planar(1, 2, 40, 0) };
  for (const [y, z] of [[14, -16], [14, 16], [-12, 0]]) {
    m.add(cylinder(15, 120, 8, k.textures.length ? bark : k.main, k.paint(k.look.accent)).rotate('z', 90).move(0, y, z));
  }
  return { mesh: m, textures: k.textures, angles: { xan2d: turn(20), yan2d: turn(30), zan2d: 0 } };
}

export function seed(k: Kit): BuiltItem {
  const m = sphere(30, 6, 8, k.main).scale(0.8, 1.2, 0.8);
  // Glowing seams from end to end.
  for (let i = 0; i < 3; i++) m.add(torus(24, 2, 4, 16, { ...k.accent, priority: 2 }).rotate('x', 90).scale(1.03, 1.52, 1).rotate('y', i * 60));
  return { mesh: m, angles: { xan2d: turn(20), yan2d: 0, zan2d: turn(20) }, share: 0.7 };
}

export function lantern(k: Kit): BuiltItem {
  const m = new Mesh();
  m.add(box(60, 10, 60, k.main).move(0, -50, 0));
  m.add(box(64, 10, 64, k.main).move(0, 50, 0));
  for (const [x, z] of [[-27, -27], [27, -27], [27, 27], [-27, 27]]) m.add(box(6, 90, 6, k.main).move(x, 0, z));
  m.add(box(54, 90, 54, k.paint(0xd0e8f0, { alpha: 150 })));
  m.add(sphere(16, 4, 8, k.paint(k.look.accent, { alpha: k.look.alpha ?? 0 })).move(0, 4, 0));
  m.add(torus(22, 3, 4, 12, k.main).rotate('x', 90).move(0, -70, 0));
  return { mesh: m, angles: { xan2d: turn(15), yan2d: turn(30), zan2d: 0 } };
}

export function lamp(k: Kit): BuiltItem {
  const m = lathe([[0, -18], [30, -14], [46, 0], [30, 14], [0, 16]], 12, k.main).scale(1, 1, 0.8);
  m.add(rod([36, -4, 0], [80, -20, 0], 8, 6, k.main, 4));
  m.add(torus(16, 4, 5, 10, k.main).rotate('x', 90).move(-48, -4, 0));
  m.add(cylinder(12, 8, 8, k.accent).move(0, -20, 0));
  m.add(lathe([[0, -38], [6, -30], [8, -22], [0, -20]], 6, k.paint(0xffd070, { alpha: 80 })).move(80, 0, 0));
  return { mesh: m, angles: { xan2d: turn(12), yan2d: turn(10), zan2d: 0 } };
}

export function pouch(k: Kit): BuiltItem {
  const m = lathe([[0, -40], [16, -40], [12, -30], [34, -14], [44, 10], [36, 34], [0, 40]], 10, k.main);
  m.add(torus(13, 3, 4, 10, k.paint(0xc8a070)).move(0, -32, 0));
  m.add(extrude([[0, -14], [12, 0], [0, 14], [-12, 0]], 4, { ...k.accent, priority: 3 }).move(0, 10, -42));
  return { mesh: m, angles: { xan2d: turn(12), yan2d: 0, zan2d: 0 } };
}

export function scroll(k: Kit): BuiltItem {
  const m = box(100, 70, 2, k.main);
  for (const y of [-38, 38]) m.add(cylinder(8, 108, 8, k.main).rotate('z', 90).move(0, y, 0));
  m.add(cylinder(12, 5, 10, { ...k.accent, priority: 3 }).rotate('x', 90).move(24, 20, -4));
  m.add(box(60, 3, 2, { ...k.dark, priority: 2 }).move(-8, -14, -2));
  m.add(box(50, 3, 2, { ...k.dark, priority: 2 }).move(-13, 0, -2));
  return { mesh: m, angles: { xan2d: turn(20), yan2d: 0, zan2d: turn(-20) } };
}

export function chest(k: Kit): BuiltItem {
  const m = box(90, 50, 56, k.main).move(0, 10, 0);
  m.add(cylinder(28, 90, 8, k.main, k.main).rotate('z', 90).scale(1, 0.7, 1).move(0, -15, 0));
  for (const x of [-34, 34]) m.add(box(8, 54, 60, k.accent).move(x, 8, 0));
  m.add(box(14, 18, 4, { ...k.accent, priority: 2 }).move(0, -8, -29));
  return { mesh: m, angles: { xan2d: turn(20), yan2d: turn(30), zan2d: 0 } };
}

export function fish(k: Kit): BuiltItem {
  const m = sphere(30, 6, 10, k.main).scale(2.4, 0.8, 0.45);
  m.add(extrude([[0, 0], [36, -26], [28, 0], [36, 26]], 4, k.accent).move(66, 0, 0));
  m.add(extrude([[-20, 0], [10, -18], [20, 0]], 3, k.accent).move(0, -20, 0));
  m.add(box(6, 6, 30, { ...k.paint(0x101010), priority: 3 }).move(-50, -6, 0));
  return { mesh: m, angles: { xan2d: turn(10), yan2d: turn(10), zan2d: turn(-30) } };
}

export function potion(k: Kit): BuiltItem {
  const glass = k.paint(k.look.main, { alpha: k.look.alpha ?? 120 });
  const m = lathe([[0, -56], [12, -56], [12, -30], [36, -8], [40, 18], [30, 40], [0, 44]], 10, glass);
  m.add(lathe([[0, -6], [30, -6], [35, 18], [26, 36], [0, 38]], 10, k.accent));
  m.add(cylinder(11, 16, 8, k.paint(0x8a6a4a)).move(0, -60, 0));
  return { mesh: m, angles: { xan2d: turn(15), yan2d: 0, zan2d: 0 } };
}

export function cup(k: Kit): BuiltItem {
  const m = lathe([[0, 24], [30, 24], [30, -28], [34, -28], [34, 26], [28, 32], [0, 32]], 12, k.main);
  // The tea, nearly at the brim; the cup's open top shows it.
  m.add(lathe([[0, -20], [30, -20], [30, -18], [0, -18]], 12, k.accent));
  m.add(torus(14, 4, 5, 10, k.main).rotate('x', 90).move(38, -2, 0));
  return { mesh: m, angles: { xan2d: turn(30), yan2d: 0, zan2d: 0 } };
}
