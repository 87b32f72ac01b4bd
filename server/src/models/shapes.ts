// The solids models are made of: boxes, lathe shapes (spun profiles: cylinders, cones,
// spheres, rings), and extruded outlines (blades, shields, leaves). Each comes back as a
// new mesh about the origin, its faces turned outwards.
import { Mesh, type Paint, type Vec3 } from './mesh.js';

type SidePaints = Paint | { sides: Paint; top?: Paint; bottom?: Paint; front?: Paint; back?: Paint };

function sidePaint(paints: SidePaints, side: 'sides' | 'top' | 'bottom' | 'front' | 'back'): Paint {
  if (!('sides' in paints)) return paints;
  return paints[side] ?? paints.sides;
}

/** A box of the given size centred on the origin, flat shaded unless its paint says so. */
export function box(sx: number, sy: number, sz: number, paints: SidePaints): Mesh {
  const m = new Mesh();
  const [x, y, z] = [sx / 2, sy / 2, sz / 2];
  const v = [
    [-x, -y, -z], [x, -y, -z], [x, y, -z], [-x, y, -z],
    [-x, -y, z], [x, -y, z], [x, y, z], [-x, y, z],
  ].map(([a, b, c]) => m.vertex(a, b, c));
  const flat = (p: Paint): Paint => ({ flat: true, ...p });
  m.quad(v[0], v[3], v[2], v[1], flat(sidePaint(paints, 'front')));
  m.quad(v[4], v[5], v[6], v[7], flat(sidePaint(paints, 'back')));
  m.quad(v[0], v[4], v[7], v[3], flat(sidePaint(paints, 'sides')));
  m.quad(v[1], v[2], v[6], v[5], flat(sidePaint(paints, 'sides')));
  m.quad(v[0], v[1], v[5], v[4], flat(sidePaint(paints, 'top')));
  m.quad(v[3], v[7], v[6], v[2], flat(sidePaint(paints, 'bottom')));
  return m;
}

export interface LatheOptions {
  /** Close the ends that do not meet the axis with flat discs. */
  caps?: boolean;
  /** The profile is a loop (a ring): its last point joins its first. */
  closed?: boolean;
  /** Start angle in degrees (a square lathe turned by 45 gives a diamond). */
  start?: number;
  capPaint?: Paint;
}

/**
 * Spins a profile of [radius, y] points about the y axis. A profile that runs downwards
 * (y growing) at positive radius faces outwards; a loop must run the same way on its
 * outer side.
 */
export function lathe(profile: Array<[number, number]>, segments: number, paint: Paint, options: LatheOptions = {}): Mesh {
  const m = new Mesh();
  const start = ((options.start ?? 0) * Math.PI) / 180;
  const rings = profile.map(([r, y]) => {
    const ring: number[] = [];
    for (let j = 0; j < segments; j++) {
      const a = start + (j * 2 * Math.PI) / segments;
      ring.push(m.vertex(r * Math.cos(a), y, r * Math.sin(a)));
    }
    return ring;
  });
  const spans = options.closed ? profile.length : profile.length - 1;
  for (let i = 0; i < spans; i++) {
    const i2 = (i + 1) % profile.length;
    const [ra] = profile[i];
    const [rb] = profile[i2];
    for (let j = 0; j < segments; j++) {
      const j2 = (j + 1) % segments;
      const [a, b, c, d] = [rings[i][j], rings[i2][j], rings[i2][j2], rings[i][j2]];
      if (ra === 0 && rb === 0) continue;
      if (ra === 0) m.face(a, b, c, paint);
      else if (rb === 0) m.face(a, b, d, paint);
      else m.quad(a, b, c, d, paint);
    }
  }
  if (options.caps && !options.closed) {
    const cap: Paint = { flat: true, ...(options.capPaint ?? paint) };
    const [rTop, yTop] = profile[0];
    const [rBottom, yBottom] = profile[profile.length - 1];
    if (rTop > 0) {
      const c = m.vertex(0, yTop, 0);
      for (let j = 0; j < segments; j++) m.face(c, rings[0][j], rings[0][(j + 1) % segments], cap);
    }
    if (rBottom > 0) {
      const last = rings[rings.length - 1];
      const c = m.vertex(0, yBottom, 0);
      for (let j = 0; j < segments; j++) m.face(c, last[(j + 1) % segments], last[j], cap);
    }
  }
  return m;
}

export function cylinder(radius: number, height: number, segments: number, paint: Paint, capPaint?: Paint): Mesh {
  return lathe([[radius, -height / 2], [radius, height / 2]], segments, paint, { caps: true, capPaint });
}

export function sphere(radius: number, rings: number, segments: number, paint: Paint): Mesh {
  const profile: Array<[number, number]> = [];
  for (let i = 0; i <= rings; i++) {
    const a = (i / rings) * Math.PI;
    profile.push([i === 0 || i === rings ? 0 : radius * Math.sin(a), -radius * Math.cos(a)]);
  }
  return lathe(profile, segments, paint);
}

/** A ring about the y axis: `major` from the axis to the middle of its tube of radius `minor`. */
export function torus(major: number, minor: number, tubeSteps: number, segments: number, paint: Paint): Mesh {
  const profile: Array<[number, number]> = [];
  for (let i = 0; i < tubeSteps; i++) {
    const a = -Math.PI / 2 + (i * 2 * Math.PI) / tubeSteps;
    profile.push([major + minor * Math.cos(a), minor * Math.sin(a)]);
  }
  return lathe(profile, segments, paint, { closed: true });
}

const signedArea = (poly: Array<[number, number]>) =>
  poly.reduce((sum, [x, y], i) => {
    const [x2, y2] = poly[(i + 1) % poly.length];
    return sum + (x * y2 - x2 * y);
  }, 0) / 2;

/** Ear clipping of a simple polygon whose signed area is negative; triangles in the same turn. */
export function triangulate(poly: Array<[number, number]>): Array<[number, number, number]> {
  const left = poly.map((_, i) => i);
  const out: Array<[number, number, number]> = [];
  const cross = (a: number, b: number, c: number) => {
    const [ax, ay] = poly[a];
    const [bx, by] = poly[b];
    const [cx, cy] = poly[c];
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  };
  const inside = (p: number, a: number, b: number, c: number) => cross(a, b, p) < 0 && cross(b, c, p) < 0 && cross(c, a, p) < 0;
  let guard = left.length * left.length;
  while (left.length > 3 && guard-- > 0) {
    for (let k = 0; k < left.length; k++) {
      const a = left[(k + left.length - 1) % left.length];
      const b = left[k];
      const c = left[(k + 1) % left.length];
      if (cross(a, b, c) >= 0) continue; // a reflex corner, or a straight one
      if (left.some((p) => p !== a && p !== b && p !== c && inside(p, a, b, c))) continue;
      out.push([a, b, c]);
      left.splice(k, 1);
      break;
    }
  }
  if (left.length === 3) out.push([left[0], left[1], left[2]]);
  return out;
}

/**
 * An outline in the x-y plane (y down) pulled out along z from -depth/2 to depth/2.
 * `front` paints the face towards the viewer, `back` the far one, `sides` the rim.
 */
export function extrude(outline: Array<[number, number]>, depth: number, paints: SidePaints): Mesh {
  const poly = signedArea(outline) > 0 ? [...outline].reverse() : outline;
  const m = new Mesh();
  const h = depth / 2;
  const front = poly.map(([x, y]) => m.vertex(x, y, -h));
  const back = poly.map(([x, y]) => m.vertex(x, y, h));
  const flat = (p: Paint): Paint => ({ flat: true, ...p });
  const frontPaint = flat(sidePaint(paints, 'front'));
  const backPaint = flat(sidePaint(paints, 'back'));
  for (const [a, b, c] of triangulate(poly)) {
    m.face(front[a], front[b], front[c], frontPaint);
    m.face(back[a], back[c], back[b], backPaint);
  }
  const rim = flat(sidePaint(paints, 'sides'));
  for (let i = 0; i < poly.length; i++) {
    const i2 = (i + 1) % poly.length;
    m.quad(front[i], back[i], back[i2], front[i2], rim);
  }
  return m;
}

/** A texture mapping that lays the texture flat across two axes, one repeat per `size` units. */
export function planar(u: 0 | 1 | 2, v: 0 | 1 | 2, size: number, index: number): Paint['texture'] {
  return { index, map: (p: Vec3) => [p[u] / size, p[v] / size] };
}

/** A round rod from a to b (sides 3 or more), capped at both ends. */
export function rod(a: Vec3, b: Vec3, radius: number, sides: number, paint: Paint, radiusAtB = radius): Mesh {
  const d: Vec3 = [b[0] - a[0], b[1] - a[1], b[2] - a[2]];
  const length = Math.hypot(...d);
  const axis: Vec3 = [d[0] / length, d[1] / length, d[2] / length];
  // Any direction across the axis, then the third so that (u, axis, w) turns like (x, y, z).
  const pick: Vec3 = Math.abs(axis[0]) < 0.9 ? [1, 0, 0] : [0, 0, 1];
  const dot = pick[0] * axis[0] + pick[1] * axis[1] + pick[2] * axis[2];
  const uRaw: Vec3 = [pick[0] - dot * axis[0], pick[1] - dot * axis[1], pick[2] - dot * axis[2]];
  const ul = Math.hypot(...uRaw);
  const u: Vec3 = [uRaw[0] / ul, uRaw[1] / ul, uRaw[2] / ul];
  const w: Vec3 = [u[1] * axis[2] - u[2] * axis[1], u[2] * axis[0] - u[0] * axis[2], u[0] * axis[1] - u[1] * axis[0]];
  return lathe([[radius, 0], [radiusAtB, length]], sides, paint, { caps: true }).transform(([x, y, z]) => [
    a[0] + x * u[0] + y * axis[0] + z * w[0],
    a[1] + x * u[1] + y * axis[1] + z * w[1],
    a[2] + x * u[2] + y * axis[2] + z * w[2],
  ]);
}

/** Rods joining a path of points, one after another. */
export function path(points: Vec3[], radius: number, sides: number, paint: Paint, endRadius = radius): Mesh {
  const m = new Mesh();
  const n = points.length - 1;
  for (let i = 0; i < n; i++) {
    const r0 = radius + ((endRadius - radius) * i) / n;
    const r1 = radius + ((endRadius - radius) * (i + 1)) / n;
    m.add(rod(points[i], points[i + 1], r0, sides, paint, r1));
  }
  return m;
}
