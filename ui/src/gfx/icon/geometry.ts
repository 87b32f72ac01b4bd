// The icon's vertices, integer face normals and lighting: the first three
// steps of the game's item sprite, in its 32-bit integer arithmetic.
import type { GameModel, IconParams } from "../model/modelFormat";
import { Scratch } from "./scratch";

const imul = Math.imul;

/** Angles count only in their low 11 bits. */
export const angle = (value: number) => value & 2047;

/** Step 1: posed positions as given, else the model's turned in floating point and rounded. */
export function iconVertices(model: GameModel, icon: IconParams, scratch = new Scratch()): Int32Array {
  const n = model.vertexCount * 3;
  const out = scratch.ints("vertices", n);
  if (icon.positions) {
    out.set(icon.positions.subarray(0, n));
    return out;
  }
  const turns: Array<[number, number] | null> = [icon.xan2d, icon.yan2d, icon.zan2d].map((a) => {
    const steps = angle(a);
    if (!icon.turned || steps === 0) return null;
    const r = (steps * 2 * Math.PI) / 2048;
    return [Math.cos(r), Math.sin(r)];
  });
  const [tx, ty, tz] = turns;
  for (let i = 0; i < n; i += 3) {
    let x = model.positions[i];
    let y = model.positions[i + 1];
    let z = model.positions[i + 2];
    if (tx) {
      const [c, s] = tx;
      const ny = y * c + z * s;
      z = z * c - y * s;
      y = ny;
    }
    if (ty) {
      const [c, s] = ty;
      const nx = x * c - z * s;
      z = x * s + z * c;
      x = nx;
    }
    if (tz) {
      const [c, s] = tz;
      const nx = x * c - y * s;
      y = x * s + y * c;
      x = nx;
    }
    out[i] = Math.round(x);
    out[i + 1] = Math.round(y);
    out[i + 2] = Math.round(z);
  }
  return out;
}

export interface IconNormals {
  /** Per face: nx, ny, nz of length about 256. */
  face: Int32Array;
  /** Per vertex: the sum of its smooth faces' normals. */
  sum: Int32Array;
  /** Per vertex: how many smooth faces added to the sum. */
  count: Int32Array;
}

/** Step 2: integer face normals, with the vertex sums of smooth faces. */
export function iconNormals(model: GameModel, v: Int32Array, scratch = new Scratch()): IconNormals {
  const face = scratch.ints("faceNormals", model.faceCount * 3);
  const sum = scratch.ints("normalSums", model.vertexCount * 3, true);
  const count = scratch.ints("normalCounts", model.vertexCount, true);
  const idx = model.indices;
  for (let f = 0; f < model.faceCount; f++) {
    const ia = idx[3 * f];
    const ib = idx[3 * f + 1];
    const ic = idx[3 * f + 2];
    const a = ia * 3;
    const b = ib * 3;
    const c = ic * 3;
    const ux = (v[b] - v[a]) | 0;
    const uy = (v[b + 1] - v[a + 1]) | 0;
    const uz = (v[b + 2] - v[a + 2]) | 0;
    const wx = (v[c] - v[a]) | 0;
    const wy = (v[c + 1] - v[a + 1]) | 0;
    const wz = (v[c + 2] - v[a + 2]) | 0;
    let nx = (imul(uy, wz) - imul(uz, wy)) | 0;
    let ny = (imul(uz, wx) - imul(ux, wz)) | 0;
    let nz = (imul(ux, wy) - imul(uy, wx)) | 0;
    while (nx > 8192 || ny > 8192 || nz > 8192 || nx < -8192 || ny < -8192 || nz < -8192) {
      nx >>= 1;
      ny >>= 1;
      nz >>= 1;
    }
    let length = Math.trunc(Math.sqrt(nx * nx + ny * ny + nz * nz));
    if (length < 1) length = 1;
    nx = ((nx * 256) / length) | 0;
    ny = ((ny * 256) / length) | 0;
    nz = ((nz * 256) / length) | 0;
    face[3 * f] = nx;
    face[3 * f + 1] = ny;
    face[3 * f + 2] = nz;
    if ((model.flags[f] & 1) === 0) {
      sum[a] += nx;
      sum[a + 1] += ny;
      sum[a + 2] += nz;
      count[ia]++;
      sum[b] += nx;
      sum[b + 1] += ny;
      sum[b + 2] += nz;
      count[ib]++;
      sum[c] += nx;
      sum[c + 1] += ny;
      sum[c + 2] += nz;
      count[ic]++;
    }
  }
  return { face, sum, count };
}

export interface IconLighting {
  /** Per corner: the 16-bit colour with its lit lightness (untextured faces). */
  colour: Int32Array;
  /** Per corner: the shade 2..126 (textured faces). */
  shade: Int32Array;
}

const clamp = (v: number, lo: number, hi: number) => (v < lo ? lo : v > hi ? hi : v);

/**
 * Step 3: the game's lighting. Every face gets both its corner colours and its
 * shades, so that a textured face whose texels are missing can still show its colour.
 */
export function iconLighting(model: GameModel, n: IconNormals, scratch = new Scratch()): IconLighting {
  const colour = scratch.ints("colours", model.faceCount * 3);
  const shade = scratch.ints("shades", model.faceCount * 3);
  const lx = model.lighting.x | 0;
  const ly = model.lighting.y | 0;
  const lz = model.lighting.z | 0;
  const ambient = model.lighting.ambient | 0;
  const length = Math.trunc(Math.sqrt(imul(lx, lx) + imul(ly, ly) + imul(lz, lz)));
  const L = imul(length, model.lighting.contrast | 0) >> 8;
  // The game divides by zero here when the contrast is 0; we divide by 1, as smooth faces do.
  const flatDivisor = (L + (L >> 1)) | 0 || 1;
  const idx = model.indices;
  for (let f = 0; f < model.faceCount; f++) {
    const base = model.colours[f] & 0xff80;
    const light = model.colours[f] & 127;
    const flat = (model.flags[f] & 1) !== 0;
    let flatLightness = 0;
    if (flat) {
      const dot = (imul(lx, n.face[3 * f]) + imul(ly, n.face[3 * f + 1]) + imul(lz, n.face[3 * f + 2])) | 0;
      flatLightness = (ambient + ((dot / flatDivisor) | 0)) | 0;
    }
    for (let k = 0; k < 3; k++) {
      let lightness = flatLightness;
      if (!flat) {
        const p = idx[3 * f + k];
        const dot = (imul(lx, n.sum[3 * p]) + imul(ly, n.sum[3 * p + 1]) + imul(lz, n.sum[3 * p + 2])) | 0;
        const divisor = imul(L, n.count[p]) || 1;
        lightness = (ambient + ((dot / divisor) | 0)) | 0;
      }
      shade[3 * f + k] = clamp(lightness, 2, 126);
      colour[3 * f + k] = base + clamp(imul(light, lightness) >> 7, 2, 126);
    }
  }
  return { colour, shade };
}
