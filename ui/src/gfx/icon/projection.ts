// Steps 4 and 5 of the item sprite: the depth range and the camera offsets
// from the icon parameters, then each vertex turned, moved and projected
// onto the 36 by 32 picture with its centre at (16, 16).
import type { IconParams } from "../model/modelFormat";
import { angle } from "./geometry";
import { Scratch } from "./scratch";
import type { IconTables } from "./tables";

const imul = Math.imul;

export interface ProjectionSetup {
  near: number;
  depthRange: number;
  /** The vertical and depth offsets (T and R) and the depth of the origin (base). */
  T: number;
  R: number;
  base: number;
}

export interface Projected {
  /** Screen x and y per vertex (meaningless where clipped). */
  x: Int32Array;
  y: Int32Array;
  /** Camera depth z per vertex (clipped below 50). */
  z: Int32Array;
  /** z minus the origin's depth, per vertex. */
  depth: Int32Array;
}

export const kNearClip = 50;

const root = (square: number) => Math.trunc(Math.sqrt(square) + 0.99) | 0;

export function projectionSetup(v: Int32Array, icon: IconParams, tables: IconTables): ProjectionSetup {
  let top = 0;
  let bottom = 0;
  let reachSquared = 0;
  for (let i = 0; i < v.length; i += 3) {
    const x = v[i];
    const y = v[i + 1];
    const z = v[i + 2];
    if (-y > top) top = -y;
    if (y > bottom) bottom = y;
    const r = (imul(x, x) + imul(z, z)) | 0;
    if (r > reachSquared) reachSquared = r;
  }
  const reach = root(reachSquared);
  const near = root((imul(reach, reach) + imul(top, top)) | 0);
  const depthRange = (near + root((imul(reach, reach) + imul(bottom, bottom)) | 0)) | 0;
  const xa = angle(icon.xan2d);
  const sin = tables.sin[xa];
  const cos = tables.cos[xa];
  const T = ((top >> 1) + (imul(icon.zoom2d, sin) >> 16) + icon.yof2d) | 0;
  const R = ((imul(icon.zoom2d, cos) >> 16) + icon.yof2d) | 0;
  const base = (imul(sin, T) + imul(cos, R)) >> 16;
  return { near, depthRange, T, R, base };
}

export function projectVertices(v: Int32Array, icon: IconParams, setup: ProjectionSetup, tables: IconTables, scratch = new Scratch()): Projected {
  const n = v.length / 3;
  const out: Projected = { x: scratch.ints("x", n), y: scratch.ints("y", n), z: scratch.ints("z", n), depth: scratch.ints("depth", n) };
  const xa = angle(icon.xan2d);
  const ya = angle(icon.yan2d);
  const za = angle(icon.zan2d);
  const sinX = tables.sin[xa];
  const cosX = tables.cos[xa];
  const sinY = tables.sin[ya];
  const cosY = tables.cos[ya];
  const sinZ = tables.sin[za];
  const cosZ = tables.cos[za];
  for (let i = 0; i < n; i++) {
    let x = v[3 * i];
    let y = v[3 * i + 1];
    let z = v[3 * i + 2];
    if (za !== 0) {
      const nx = (imul(y, sinZ) + imul(x, cosZ)) >> 16;
      y = (imul(y, cosZ) - imul(x, sinZ)) >> 16;
      x = nx;
    }
    if (ya !== 0) {
      const nx = (imul(z, sinY) + imul(x, cosY)) >> 16;
      z = (imul(z, cosY) - imul(x, sinY)) >> 16;
      x = nx;
    }
    x = (x + icon.xof2d) | 0;
    y = (y + setup.T) | 0;
    z = (z + setup.R) | 0;
    const ny = (imul(y, cosX) - imul(z, sinX)) >> 16;
    z = (imul(y, sinX) + imul(z, cosX)) >> 16;
    y = ny;
    out.z[i] = z;
    out.depth[i] = (z - setup.base) | 0;
    if (z >= kNearClip) {
      out.x[i] = (16 + ((imul(x, 512) / z) | 0)) | 0;
      out.y[i] = (16 + ((imul(y, 512) / z) | 0)) | 0;
    }
  }
  return out;
}
