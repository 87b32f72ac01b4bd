// The pets: small creatures that follow their owner.
import { Mesh, type Vec3 } from '../mesh.js';
import { box, extrude, rod, sphere } from '../shapes.js';
import { type BuiltItem, type Kit, turn } from './kit.js';

export function hound(k: Kit): BuiltItem {
  const m = sphere(30, 5, 8, k.main).scale(1.5, 0.9, 0.9).move(0, -40, 0);
  m.add(sphere(22, 4, 8, k.main).move(-46, -66, 0));
  m.add(box(20, 16, 18, k.dark).move(-68, -60, 0));
  m.add(box(6, 6, 6, { ...k.paint(0x101010), priority: 3 }).move(-79, -64, 0));
  for (const z of [-12, 12]) {
    m.add(extrude([[0, 0], [8, -18], [14, 2]], 4, k.accent).rotate('y', 90).move(-40, -82, z));
    m.add(box(5, 5, 3, { ...k.paint(0x101010), priority: 3 }).move(-60, -72, z * 0.7));
  }
  for (const [x, z] of [[-26, -14], [-26, 14], [26, -14], [26, 14]]) m.add(box(12, 34, 12, k.main).move(x, -10, z));
  m.add(rod([40, -50, 0], [66, -74, 0], 6, 5, k.accent, 2));
  return { mesh: m, angles: { xan2d: turn(10), yan2d: turn(-30), zan2d: 0 } };
}

export function wyrm(k: Kit): BuiltItem {
  const m = new Mesh();
  // A body of beads curling round, smaller to the tail.
  const spine: Vec3[] = [];
  for (let i = 0; i < 9; i++) {
    const a = (i / 8) * Math.PI * 1.4;
    spine.push([Math.cos(a) * 40 - 10, -Math.sin(a) * 16 - 20 + i * 2, Math.sin(a) * 30]);
  }
  spine.forEach((p, i) => m.add(sphere(18 - i * 1.5, 4, 7, k.main).move(...p)));
  const head = sphere(20, 4, 8, k.main).scale(1.3, 1, 1);
  head.add(box(6, 6, 6, { ...k.paint(0x3050c0), priority: 3 }).move(-14, -8, -16));
  for (const z of [-8, 8]) head.add(rod([4, -14, z], [18, -34, z], 4, 4, k.accent, 0.5));
  m.add(head.move(-40, -40, -20));
  const wing = extrude([[0, 0], [30, -40], [46, -30], [40, 0], [24, 10]], 2, k.paint(k.look.accent, { alpha: 90 }));
  m.add(wing.clone().rotate('x', -50).move(10, -36, -10));
  m.add(wing.rotate('x', 50).move(10, -36, 10));
  return { mesh: m, angles: { xan2d: turn(15), yan2d: turn(-20), zan2d: 0 } };
}
