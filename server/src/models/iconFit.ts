// Chooses an item's icon zoom and offsets so that its 36 by 32 inventory picture shows the
// whole item, as large as fits with room for the outline and the shadow. It projects the
// vertices with the game's own integer steps (the page draws icons with the same ones).
import type { IconParams } from './format.js';

const kSin = new Int32Array(2048);
const kCos = new Int32Array(2048);
for (let i = 0; i < 2048; i++) {
  kSin[i] = Math.trunc(65536 * Math.sin(i * 0.0030679615));
  kCos[i] = Math.trunc(65536 * Math.cos(i * 0.0030679615));
}

const imul = Math.imul;

export interface ScreenBox {
  minX: number;
  maxX: number;
  minY: number;
  maxY: number;
  /** A vertex came nearer than the game's clip plane. */
  clipped: boolean;
}

/** The screen box of the vertices (x, y, z, ... already rounded) under icon parameters with turned false. */
export function iconScreenBox(v: Int16Array, icon: IconParams): ScreenBox {
  let top = 0;
  for (let i = 0; i < v.length; i += 3) if (-v[i + 1] > top) top = -v[i + 1];
  const [xa, ya, za] = [icon.xan2d & 2047, icon.yan2d & 2047, icon.zan2d & 2047];
  const T = ((top >> 1) + (imul(icon.zoom2d, kSin[xa]) >> 16) + icon.yof2d) | 0;
  const R = ((imul(icon.zoom2d, kCos[xa]) >> 16) + icon.yof2d) | 0;
  const box: ScreenBox = { minX: Infinity, maxX: -Infinity, minY: Infinity, maxY: -Infinity, clipped: false };
  for (let i = 0; i < v.length; i += 3) {
    let [x, y, z] = [v[i], v[i + 1], v[i + 2]];
    if (za !== 0) [x, y] = [(imul(y, kSin[za]) + imul(x, kCos[za])) >> 16, (imul(y, kCos[za]) - imul(x, kSin[za])) >> 16];
    if (ya !== 0) [x, z] = [(imul(z, kSin[ya]) + imul(x, kCos[ya])) >> 16, (imul(z, kCos[ya]) - imul(x, kSin[ya])) >> 16];
    x += icon.xof2d;
    y += T;
    z += R;
    [y, z] = [(imul(y, kCos[xa]) - imul(z, kSin[xa])) >> 16, (imul(y, kSin[xa]) + imul(z, kCos[xa])) >> 16];
    if (z < 50) {
      box.clipped = true;
      continue;
    }
    const sx = 16 + ((imul(x, 512) / z) | 0);
    const sy = 16 + ((imul(y, 512) / z) | 0);
    box.minX = Math.min(box.minX, sx);
    box.maxX = Math.max(box.maxX, sx);
    box.minY = Math.min(box.minY, sy);
    box.maxY = Math.max(box.maxY, sy);
  }
  return box;
}

// Drawn pixels span [min, max - 1]; the outline adds one around them and the shadow one
// more to the right and below, so the box must keep inside 1..34 across and 1..30 down.
const kLeft = 1;
const kRight = 34;
const kTop = 1;
const kBottom = 30;
const fits = (b: ScreenBox) => !b.clipped && b.minX >= kLeft && b.maxX <= kRight && b.minY >= kTop && b.maxY <= kBottom;

/** Zoom and offsets for the angles given (a share below 1 leaves the item smaller). */
export function fitIcon(v: Int16Array, angles: { xan2d: number; yan2d: number; zan2d: number }, share = 1): IconParams {
  const icon: IconParams = { ...angles, zoom2d: 2000, xof2d: 0, yof2d: 0, turned: false };
  const centre = (b: ScreenBox): [number, number] => [(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2];
  const [wantX, wantY] = [(kLeft + kRight) / 2, (kTop + kBottom) / 2];
  for (let round = 0; round < 12; round++) {
    let b = iconScreenBox(v, icon);
    if (b.clipped || !Number.isFinite(b.minX)) {
      icon.zoom2d = Math.round(icon.zoom2d * 1.5);
      continue;
    }
    const ratio = Math.max((b.maxX - b.minX) / ((kRight - kLeft - 1) * share), (b.maxY - b.minY) / ((kBottom - kTop - 1) * share));
    icon.zoom2d = Math.max(60, Math.round(icon.zoom2d * ratio));
    b = iconScreenBox(v, icon);
    const [cx, cy] = centre(b);
    icon.xof2d = Math.round(icon.xof2d - ((cx - wantX) * icon.zoom2d) / 512);
    // yof2d moves the item both down and away; measure how far one step moves it.
    const step = Math.max(4, Math.round(icon.zoom2d / 20));
    const here = centre(iconScreenBox(v, icon))[1];
    const there = centre(iconScreenBox(v, { ...icon, yof2d: icon.yof2d + step }))[1];
    if (there !== here) icon.yof2d = Math.round(icon.yof2d - ((here - wantY) * step) / (there - here));
  }
  for (let guard = 0; guard < 200 && !fits(iconScreenBox(v, icon)); guard++) icon.zoom2d = Math.round(icon.zoom2d * 1.02) + 1;
  return icon;
}
