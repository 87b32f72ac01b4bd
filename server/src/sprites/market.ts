// The Trading Post's item pictures, as the demo wiki serves them: each drawn on a 12 by 11
// grid from a simple shape, shaded, outlined and doubled to 24 by 22. (The sprites of
// filled offers, 1118 and 1119, are the home's.)
import { encodePng, type Rgba } from '../art.js';
import type { ItemShape, MarketItem } from '../stores/tradingPostItems.js';
import { rgb } from './grid.js';

const kW = 12;
const kH = 11;

type Paint = 'a' | 'c' | null; // main colour, accent, nothing

const near = (v: number, target: number, width: number) => Math.abs(v - target) <= width;
// Distance from (x, y) to the line through (x0, y0) and (x1, y1), and where along it (0 to 1).
function along(x: number, y: number, x0: number, y0: number, x1: number, y1: number): { d: number; t: number } {
  const dx = x1 - x0;
  const dy = y1 - y0;
  const len2 = dx * dx + dy * dy;
  const t = ((x - x0) * dx + (y - y0) * dy) / len2;
  const px = x0 + t * dx;
  const py = y0 + t * dy;
  return { d: Math.hypot(x - px, y - py), t };
}
const ring = (x: number, y: number, cx: number, cy: number, r: number, w: number) => near(Math.hypot(x - cx, y - cy), r, w);
const disc = (x: number, y: number, cx: number, cy: number, rx: number, ry = rx) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1;

const kShapes: Record<ItemShape, (x: number, y: number) => Paint> = {
  blade(x, y) {
    const { d, t } = along(x, y, 1.5, 9.5, 10.5, 0.5);
    if (t < 0 || t > 1) return null;
    if (t > 0.38 && d < 0.9) return 'a';
    if (near(t, 0.33, 0.05) && d < 2.2) return 'c';
    return t <= 0.33 && d < 0.8 ? 'c' : null;
  },
  whip(x, y) {
    if (ring(x, y, 6.5, 4, 3.2, 0.6) && !(x < 5 && y > 5)) return 'a';
    const { d, t } = along(x, y, 1.5, 10, 4, 6.5);
    return t >= 0 && t <= 1 && d < 0.8 ? 'c' : null;
  },
  bow(x, y) {
    if (x < 3.5 && ring(x, y, -4, 5.5, 8, 0.7)) return null;
    if (ring(x, y, -3, 5.5, 9, 0.75) && x > 2) return 'a';
    return near(x, 3, 0.4) && y > 0.5 && y < 10.5 ? 'c' : null;
  },
  arrows(x, y) {
    for (const shift of [-2.5, 0, 2.5]) {
      const { d, t } = along(x, y, 1 + shift, 10, 9 + shift, 1);
      if (t >= 0 && t <= 1 && d < 0.55) return t > 0.8 ? 'c' : 'a';
    }
    return null;
  },
  staff(x, y) {
    const { d, t } = along(x, y, 1.5, 10.5, 8.5, 3.5);
    if (t >= 0 && t <= 1 && d < 0.6) return 'c';
    // Three prongs at the head.
    if (y < 4.5 && (near(x - y, 6, 0.5) || (near(x, 10, 0.5) && y > 1) || (near(y, 1.5, 0.5) && x > 5.5 && x < 8))) return 'a';
    return null;
  },
  bar(x, y) {
    if (y < 3.5 || y > 8.5) return null;
    const inset = (8.5 - y) * 0.6;
    if (x < 1 + inset || x > 11 - inset) return null;
    return y < 4.6 ? 'c' : 'a';
  },
  potion(x, y) {
    if (y < 2.5 && x > 4.5 && x < 7.5) return y < 1.5 ? 'c' : null;
    if (y >= 1.5 && y < 4 && x > 4.7 && x < 7.3) return 'c';
    return disc(x, y, 6, 7, 3.8, 3.4) ? (y < 6 ? 'c' : 'a') : null;
  },
  rune(x, y) {
    if (x < 1.5 || x > 10.5 || y < 1 || y > 10) return null;
    if ((x < 2.5 || x > 9.5) && (y < 2 || y > 9)) return null; // rounded corners
    const mark = (near(x, 6, 0.5) && y > 3 && y < 8) || (near(y, 5.5, 0.5) && x > 3.5 && x < 8.5);
    return mark ? 'c' : 'a';
  },
  gem(x, y) {
    const dx = Math.abs(x - 6);
    if (y < 2 || y > 10) return null;
    if (y < 4.5) return dx < 2 + (y - 2) * 1.4 ? (y < 3.2 && dx < 2 ? 'c' : 'a') : null;
    return dx < 5.5 - (y - 4.5) * 1.0 ? 'a' : null;
  },
  helm(x, y) {
    if (!disc(x, y, 6, 6.5, 4.8, 5.5) || y > 10) return null;
    if (near(x, 6, 0.5) && y > 5) return null; // the face opening
    return near(y, 6, 0.5) ? 'c' : 'a';
  },
  shield(x, y) {
    if (y < 0.5 || y > 10.5) return null;
    const half = y < 4 ? 4.8 : 4.8 - (y - 4) * 0.72;
    if (Math.abs(x - 6) > half) return null;
    return near(x, 6, 0.5) || near(y, 4, 0.5) ? 'c' : 'a';
  },
  ring(x, y) {
    if (disc(x, y, 6, 2.5, 1.6, 1.4)) return 'c';
    return ring(x, y, 6, 6.5, 3.4, 0.75) ? 'a' : null;
  },
  amulet(x, y) {
    if (disc(x, y, 6, 7.8, 2.4, 2.2)) return disc(x, y, 6, 7.8, 1.2, 1.1) ? 'c' : 'a';
    const chain = near(y, Math.abs(x - 6) * -1.4 + 5.8, 0.55) && y < 6 && y > 0.5;
    return chain ? 'a' : null;
  },
  ore(x, y) {
    if (!disc(x, y, 6, 6, 5.2, 4.4)) return null;
    return (x * 7 + y * 13) % 11 < 1.6 ? 'c' : 'a';
  },
  logs(x, y) {
    const top = disc(x, y, 6, 3.8, 5.4, 2.2);
    const bottom = disc(x, y, 6, 7.6, 5.4, 2.2);
    if (!top && !bottom) return null;
    const end = disc(x, y, 9.6, top ? 3.8 : 7.6, 1.4, 1.6);
    return end ? 'c' : 'a';
  },
  fish(x, y) {
    if (disc(x, y, 5, 5.5, 4.2, 2.6)) return near(x, 2.2, 0.5) && near(y, 4.8, 0.5) ? 'c' : 'a';
    return x > 8.4 && x < 11.5 && Math.abs(y - 5.5) < (x - 8.4) * 1.2 ? 'c' : null;
  },
  cape(x, y) {
    if (disc(x, y, 6, 1.8, 2.2, 1.6)) return 'c';
    if (y < 2.5 || y > 10.5) return null;
    return Math.abs(x - 6) < 2 + (y - 2.5) * 0.45 ? 'a' : null;
  },
  seed(x, y) {
    if (disc(x, y, 6, 6.5, 2.6, 3.4)) return disc(x, y, 5.2, 5.2, 0.8, 1) ? 'c' : 'a';
    return near(x, 6, 0.5) && y > 1 && y < 3.5 ? 'c' : null;
  },
};

const kOutline: Rgba = [0x14, 0x0e, 0x08, 255];
const kClear: Rgba = [0, 0, 0, 0];
const scaled = (c: Rgba, f: number): Rgba => [Math.min(255, Math.round(c[0] * f)), Math.min(255, Math.round(c[1] * f)), Math.min(255, Math.round(c[2] * f)), 255];

/** The demo wiki's picture of a market item: 24 by 22 pixels. */
export function itemPicture(item: MarketItem): Buffer {
  const shape = kShapes[item.shape];
  const paint: Paint[][] = [];
  for (let y = 0; y < kH; y++) {
    paint.push([]);
    for (let x = 0; x < kW; x++) paint[y].push(shape(x + 0.5, y + 0.5));
  }
  const filled = (x: number, y: number) => x >= 0 && y >= 0 && x < kW && y < kH && paint[y][x] !== null;
  const main = rgb(item.colour);
  const accent = rgb(item.accent);
  const colourAt = (x: number, y: number): Rgba => {
    const p = paint[y][x];
    if (p === null) return filled(x - 1, y) || filled(x + 1, y) || filled(x, y - 1) || filled(x, y + 1) ? kOutline : kClear;
    const base = p === 'a' ? main : accent;
    // Light from the top left: the lower right edge of a shape is darker.
    const edge = !filled(x + 1, y) || !filled(x, y + 1);
    const top = !filled(x - 1, y) || !filled(x, y - 1);
    return edge ? scaled(base, 0.68) : top ? scaled(base, 1.2) : base;
  };
  return encodePng(kW * 2, kH * 2, (x, y) => colourAt(Math.floor(x / 2), Math.floor(y / 2)));
}
