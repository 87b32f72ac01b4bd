// A small pixel painter for the news pictures: shapes drawn in order onto a low
// resolution canvas, then enlarged with hard pixels into a PNG.
import { type Rgba, encodePng } from '../art.js';

export type Shade = Rgba | ((x: number, y: number) => Rgba | null);

// A 4 by 4 ordered dither: gradients come out in the stepped look of old game art.
const kBayer = [0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5];

export function mix(a: Rgba, b: Rgba, t: number): Rgba {
  const k = Math.max(0, Math.min(1, t));
  return [0, 1, 2, 3].map((i) => Math.round(a[i] + (b[i] - a[i]) * k)) as Rgba;
}

/** Picks a or b by t, dithered by position. */
export function dither(a: Rgba, b: Rgba, t: number, x: number, y: number, steps = 6): Rgba {
  const scaled = Math.max(0, Math.min(1, t)) * steps;
  const low = Math.floor(scaled);
  const frac = scaled - low;
  const up = frac * 16 > kBayer[(y % 4) * 4 + (x % 4)] ? 1 : 0;
  return mix(a, b, Math.min(steps, low + up) / steps);
}

export const rgb = (hex: number, alpha = 255): Rgba => [(hex >> 16) & 255, (hex >> 8) & 255, hex & 255, alpha];

export class Painter {
  readonly px: Uint8Array;

  constructor(readonly width: number, readonly height: number) {
    this.px = new Uint8Array(width * height * 4);
  }

  set(x: number, y: number, c: Rgba | null): void {
    if (!c || c[3] === 0) return;
    const xi = Math.floor(x);
    const yi = Math.floor(y);
    if (xi < 0 || yi < 0 || xi >= this.width || yi >= this.height) return;
    const o = (yi * this.width + xi) * 4;
    const a = c[3] / 255;
    for (let i = 0; i < 3; i++) this.px[o + i] = Math.round(c[i] * a + this.px[o + i] * (1 - a));
    this.px[o + 3] = 255;
  }

  private shade(s: Shade, x: number, y: number): Rgba | null {
    return typeof s === 'function' ? s(x, y) : s;
  }

  /** Every pixel for which `inside` holds. */
  fill(inside: (x: number, y: number) => boolean, s: Shade, box = { x0: 0, y0: 0, x1: this.width, y1: this.height }): void {
    for (let y = Math.max(0, Math.floor(box.y0)); y < Math.min(this.height, Math.ceil(box.y1)); y++) {
      for (let x = Math.max(0, Math.floor(box.x0)); x < Math.min(this.width, Math.ceil(box.x1)); x++) {
        if (inside(x + 0.5, y + 0.5)) this.set(x, y, this.shade(s, x, y));
      }
    }
  }

  rect(x0: number, y0: number, x1: number, y1: number, s: Shade): void {
    this.fill(() => true, s, { x0, y0, x1, y1 });
  }

  ellipse(cx: number, cy: number, rx: number, ry: number, s: Shade): void {
    this.fill((x, y) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, s, { x0: cx - rx, y0: cy - ry, x1: cx + rx + 1, y1: cy + ry + 1 });
  }

  polygon(points: [number, number][], s: Shade): void {
    const xs = points.map((p) => p[0]);
    const ys = points.map((p) => p[1]);
    const inside = (x: number, y: number) => {
      let odd = false;
      for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
        const [xi, yi] = points[i];
        const [xj, yj] = points[j];
        if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) odd = !odd;
      }
      return odd;
    };
    this.fill(inside, s, { x0: Math.min(...xs), y0: Math.min(...ys), x1: Math.max(...xs) + 1, y1: Math.max(...ys) + 1 });
  }

  /** A ridge line from left to right: everything below `top(x)` down to `bottom`. */
  ridge(top: (x: number) => number, s: Shade, bottom = this.height): void {
    for (let x = 0; x < this.width; x++) {
      for (let y = Math.max(0, Math.floor(top(x))); y < bottom; y++) this.set(x, y, this.shade(s, x, y));
    }
  }

  /** The picture enlarged `scale` times with hard pixels. */
  png(scale = 2): Buffer {
    return encodePng(this.width * scale, this.height * scale, (x, y) => {
      const o = (Math.floor(y / scale) * this.width + Math.floor(x / scale)) * 4;
      return [this.px[o], this.px[o + 1], this.px[o + 2], this.px[o + 3]];
    });
  }
}

/** A repeatable wobble for ridges and stars: the same seed always draws the same picture. */
export function wave(seed: number): (x: number) => number {
  const a = ((seed * 9301 + 49297) % 233280) / 233280;
  const b = ((seed * 7919 + 104729) % 65536) / 65536;
  return (x) => Math.sin(x * 0.031 + a * 6.28) * 0.6 + Math.sin(x * 0.087 + b * 6.28) * 0.3 + Math.sin(x * 0.19 + a * 3.1) * 0.1;
}

export function scatter(seed: number, count: number, width: number, height: number): [number, number][] {
  let s = seed >>> 0 || 1;
  const next = () => {
    s ^= s << 13;
    s >>>= 0;
    s ^= s >> 17;
    s ^= s << 5;
    s >>>= 0;
    return s / 0x100000000;
  };
  return Array.from({ length: count }, () => [Math.floor(next() * width), Math.floor(next() * height)]);
}
