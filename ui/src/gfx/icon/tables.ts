// The game's sine tables and its colour palette. Both are made once per
// IconTables object: the page keeps one for its life, tests make their own.
import { Scratch } from "./scratch";

export const kAngleSteps = 2048;

/** 65536 × sin and cos of i × 0.0030679615, truncated, for i = 0 .. 2047. */
export function sineTables(): { sin: Int32Array; cos: Int32Array } {
  const sin = new Int32Array(kAngleSteps);
  const cos = new Int32Array(kAngleSteps);
  for (let i = 0; i < kAngleSteps; i++) {
    sin[i] = Math.trunc(65536 * Math.sin(i * 0.0030679615));
    cos[i] = Math.trunc(65536 * Math.cos(i * 0.0030679615));
  }
  return { sin, cos };
}

function hueChannel(p: number, q: number, t: number): number {
  if (6 * t < 1) return p + (q - p) * 6 * t;
  if (2 * t < 1) return q;
  if (3 * t < 2) return p + (q - p) * (2 / 3 - t) * 6;
  return p;
}

function gamma(channel: number, brightness: number): number {
  return Math.trunc(256 * Math.pow(channel / 256, brightness));
}

/** One palette entry: the 16-bit colour (hue × 1024 + saturation × 128 + lightness) as 24-bit RGB. */
export function paletteColour(colour: number, brightness: number): number {
  const hue = ((colour >> 10) & 63) / 64 + 1 / 128;
  const saturation = ((colour >> 7) & 7) / 8 + 1 / 16;
  const l = (colour & 127) / 128;
  const q = l < 0.5 ? l * (1 + saturation) : l + saturation - l * saturation;
  const p = 2 * l - q;
  let tr = hue + 1 / 3;
  if (tr > 1) tr -= 1;
  let tb = hue - 1 / 3;
  if (tb < 0) tb += 1;
  const channel = (v: number) => Math.min(255, Math.max(0, Math.trunc(v * 256)));
  const r = gamma(channel(hueChannel(p, q, tr)), brightness);
  const g = gamma(channel(hueChannel(p, q, hue)), brightness);
  const b = gamma(channel(hueChannel(p, q, tb)), brightness);
  const rgb = (r << 16) | (g << 8) | b;
  return rgb === 0 ? 1 : rgb;
}

export class IconTables {
  readonly sin: Int32Array;
  readonly cos: Int32Array;
  /** Working arrays for one icon at a time. */
  readonly scratch = new Scratch();
  private readonly palettes = new Map<number, Int32Array>();
  private readonly powers = new Map<number, Float64Array>();

  constructor() {
    const t = sineTables();
    this.sin = t.sin;
    this.cos = t.cos;
  }

  /** The 65536-entry palette for a brightness, made on first use and kept. */
  palette(brightness: number): Int32Array {
    let palette = this.palettes.get(brightness);
    if (!palette) {
      palette = new Int32Array(65536);
      for (let c = 0; c < 65536; c++) palette[c] = paletteColour(c, brightness);
      this.palettes.set(brightness, palette);
    }
    return palette;
  }

  /** (c ÷ 256) to the power of the brightness for c = 0..255, for texels. */
  texelPower(brightness: number): Float64Array {
    let table = this.powers.get(brightness);
    if (!table) {
      table = new Float64Array(256);
      for (let c = 0; c < 256; c++) table[c] = Math.pow(c / 256, brightness);
      this.powers.set(brightness, table);
    }
    return table;
  }
}
