// Step 9 of the item sprite: painting one face into the 36 by 32 picture,
// row by row, with the game's colours, textures and face alpha.
import type { Projected } from "./projection";

export const kIconWidth = 36;
export const kIconHeight = 32;
export const kTexelSize = 128;

/** What a face needs to be painted; built once per icon. */
export interface FacePaint {
  picture: Int32Array;
  indices: Uint32Array;
  projected: Projected;
  /** Per corner: 16-bit colour with lit lightness. */
  colour: Int32Array;
  /** Per corner: shade 2..126 for textured faces. */
  shade: Int32Array;
  flat: (face: number) => boolean;
  alpha: (face: number) => number;
  palette: Int32Array;
  /** 128 × 128 RGBA texels for a face, or null to paint its colour. */
  texels: (face: number) => Uint8Array | null;
  /** Index of the face's six u, v values in `uvs`. */
  uvAt: (face: number) => number;
  uvs: Float32Array | null;
  /** (c ÷ 256) to the power of the brightness, for c = 0..255. */
  texelPower: Float64Array;
}

function blend(fresh: number, old: number, a: number): number {
  const keep = 256 - a;
  const rb = (((fresh & 0xff00ff) * keep + (old & 0xff00ff) * a) >> 8) & 0xff00ff;
  const g = (((fresh & 0xff00) * keep + (old & 0xff00) * a) >> 8) & 0xff00;
  return rb + g;
}

function texelColour(texels: Uint8Array, u: number, v: number, s: number, power: Float64Array): number {
  const tu = Math.floor((u - Math.floor(u)) * kTexelSize) & (kTexelSize - 1);
  const tv = Math.floor((v - Math.floor(v)) * kTexelSize) & (kTexelSize - 1);
  const o = (tv * kTexelSize + tu) * 4;
  if (texels[o + 3] < 128) return -1;
  const r = Math.min(255, Math.trunc(power[texels[o]] * 256 * s));
  const g = Math.min(255, Math.trunc(power[texels[o + 1]] * 256 * s));
  const b = Math.min(255, Math.trunc(power[texels[o + 2]] * 256 * s));
  return (r << 16) | (g << 8) | b;
}

export function paintFace(p: FacePaint, face: number): void {
  const i0 = p.indices[3 * face];
  const i1 = p.indices[3 * face + 1];
  const i2 = p.indices[3 * face + 2];
  const x0 = p.projected.x[i0];
  const y0 = p.projected.y[i0];
  const x1 = p.projected.x[i1];
  const y1 = p.projected.y[i1];
  const x2 = p.projected.x[i2];
  const y2 = p.projected.y[i2];
  const area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
  const rowStart = Math.max(0, Math.min(y0, y1, y2));
  const rowEnd = Math.min(kIconHeight, Math.max(y0, y1, y2));

  const flat = p.flat(face);
  const alpha = p.alpha(face);
  const c0 = p.colour[3 * face];
  const c1 = p.colour[3 * face + 1];
  const c2 = p.colour[3 * face + 2];
  const texels = p.texels(face);
  const uvAt = texels && p.uvs ? p.uvAt(face) : -1;
  const textured = texels !== null && uvAt >= 0;
  const uvs = p.uvs as Float32Array;
  const z0 = p.projected.z[i0];
  const z1 = p.projected.z[i1];
  const z2 = p.projected.z[i2];
  const s0 = p.shade[3 * face];
  const s1 = p.shade[3 * face + 1];
  const s2 = p.shade[3 * face + 2];
  const flatColour = p.palette[c0];

  for (let y = rowStart; y < rowEnd; y++) {
    let left = Infinity;
    let right = -Infinity;
    // Edges v0-v1, v1-v2, v2-v0, each holding the rows from its lower end up to its upper end.
    for (let e = 0; e < 3; e++) {
      const ax = e === 0 ? x0 : e === 1 ? x1 : x2;
      const ay = e === 0 ? y0 : e === 1 ? y1 : y2;
      const bx = e === 0 ? x1 : e === 1 ? x2 : x0;
      const by = e === 0 ? y1 : e === 1 ? y2 : y0;
      if (ay === by) continue;
      if (y < Math.min(ay, by) || y >= Math.max(ay, by)) continue;
      const x = ax + ((y - ay) * (bx - ax)) / (by - ay);
      if (x < left) left = x;
      if (x > right) right = x;
    }
    if (!(left < right)) continue;
    const floorLeft = Math.floor(left);
    const offset = left - floorLeft;
    const colEnd = Math.min(kIconWidth, Math.floor(right));
    for (let col = Math.max(0, floorLeft); col < colEnd; col++) {
      const sx = col + offset;
      const w1 = ((sx - x0) * (y2 - y0) - (y - y0) * (x2 - x0)) / area;
      const w2 = ((x1 - x0) * (y - y0) - (y1 - y0) * (sx - x0)) / area;
      const w0 = 1 - w1 - w2;
      let rgb: number;
      if (textured) {
        const q0 = w0 / z0;
        const q1 = w1 / z1;
        const q2 = w2 / z2;
        const qs = q0 + q1 + q2;
        const u = (q0 * uvs[uvAt] + q1 * uvs[uvAt + 2] + q2 * uvs[uvAt + 4]) / qs;
        const v = (q0 * uvs[uvAt + 1] + q1 * uvs[uvAt + 3] + q2 * uvs[uvAt + 5]) / qs;
        const s = (flat ? s0 : w0 * s0 + w1 * s1 + w2 * s2) / 128;
        rgb = texelColour(texels as Uint8Array, u, v, s, p.texelPower);
        if (rgb < 0) continue;
      } else if (flat) {
        rgb = flatColour;
      } else {
        let lightness = Math.floor(w0 * (c0 & 127) + w1 * (c1 & 127) + w2 * (c2 & 127));
        if (lightness < 0) lightness = 0;
        else if (lightness > 127) lightness = 127;
        rgb = p.palette[(c0 & 0xff80) + lightness];
      }
      const at = y * kIconWidth + col;
      if (alpha !== 0) rgb = blend(rgb, p.picture[at], alpha);
      p.picture[at] = rgb === 0 ? 1 : rgb;
    }
  }
}
