// The wiki's pictures ("/launcher/v2/ui/media/wiki-NAME.png"): two scenes of its own,
// the Rimewood at night and the market square of Hollowmere, and two news scenes that
// show the places the wiki writes about.
import type { Rgba } from '../../art.js';
import { newsArt } from '../newsArt.js';
import { Painter, dither, rgb, scatter, wave } from '../painter.js';

const W = 320;
const H = 160;

function rimewood(): Painter {
  const p = new Painter(W, H);
  p.rect(0, 0, W, 110, (x, y) => dither(rgb(0x0c1430), rgb(0x3a5a8a), y / 110, x, y, 8));
  for (const [x, y] of scatter(19, 90, W, 80)) p.set(x, y, rgb(0xeef4ff, 120 + ((x + y) % 4) * 30));
  p.ellipse(70, 30, 12, 12, rgb(0xeef4ff));
  p.ellipse(75, 27, 11, 11, rgb(0x16204a));
  // The aurora over the pines.
  for (let x = 0; x < W; x++) {
    const top = 30 + wave(7)(x) * 14;
    for (let y = Math.floor(top); y < top + 18; y++) p.set(x, y, rgb(0x6affc8, Math.round(60 * (1 - (y - top) / 18))));
  }
  const far = (x: number) => 96 + wave(5)(x) * 6;
  p.ridge(far, (x, y) => dither(rgb(0x5a7aa8), rgb(0x2a3e6a), (y - 88) / 40, x, y, 4));
  const near = (x: number) => 126 + wave(23)(x) * 4;
  for (const [x] of scatter(41, 26, W, 1)) {
    const gy = far(x) + 6;
    const h = 22 + ((x * 7) % 9);
    p.polygon([[x, gy - h], [x - h / 3, gy], [x + h / 3, gy]], rgb(0x14283a));
    p.polygon([[x, gy - h], [x - h / 8, gy - h * 0.72], [x + h / 8, gy - h * 0.72]], rgb(0xdce8f8));
  }
  p.ridge(near, (x, y) => dither(rgb(0xf2f6ff), rgb(0xa8bcdc), (y - 120) / 40, x, y, 4));
  for (const [x] of scatter(57, 12, W, 1)) {
    const gy = near(x) + 2;
    const h = 34 + ((x * 5) % 11);
    p.polygon([[x, gy - h], [x - h / 3, gy], [x + h / 3, gy]], rgb(0x0e1c26));
    for (const t of [0.3, 0.55, 0.8]) p.rect(x - (h / 3) * t, gy - h * (1 - t), x + (h / 3) * t, gy - h * (1 - t) + 2, rgb(0xeef4ff));
  }
  // A woodcutter's lamp between the trees.
  for (let r = 16; r > 0; r -= 4) p.ellipse(214, 128, r, r * 0.7, rgb(0xffd27a, 22));
  p.rect(213, 124, 216, 130, rgb(0xffe08a));
  return p;
}

function market(): Painter {
  const p = new Painter(W, H);
  p.rect(0, 0, W, 90, (x, y) => dither(rgb(0x6a9ad8), rgb(0xf0d8a8), y / 90, x, y, 6));
  // Houses of Hollowmere around the square.
  const houses: [number, number, number, number][] = [[0, 40, 60, 0x6a5a4a], [58, 30, 50, 0x7a6a58], [148, 58, 64, 0x52463a], [106, 46, 44, 0x5e5040], [210, 34, 56, 0x74644e], [264, 44, 60, 0x665646]];
  for (const [x, top, w, c] of houses) {
    p.rect(x, top, x + w, 100, rgb(c));
    p.polygon([[x - 4, top], [x + w / 2, top - 22], [x + w + 4, top]], rgb(0x5a2a22));
    for (let wx = x + 8; wx < x + w - 8; wx += 14) p.rect(wx, top + 12, wx + 6, top + 21, rgb(0xffd060));
  }
  p.rect(0, 100, W, H, (x, y) => dither(rgb(0xa89a80), rgb(0x6a5e4a), (y - 100) / 60, x, y, 4));
  for (let y = 104; y < H; y += 8) for (let x = (y / 8) % 2 ? 0 : 8; x < W; x += 16) p.rect(x, y, x + 14, y + 1, rgb(0x5a4e3c, 120));
  // Three stalls with striped awnings and their goods.
  const stripes: [Rgba, Rgba][] = [[rgb(0xc83030), rgb(0xf0e0c0)], [rgb(0x3a6ad8), rgb(0xf0e0c0)], [rgb(0x3a9a3a), rgb(0xf0e0c0)]];
  stripes.forEach(([a, b], i) => {
    const x = 40 + i * 90;
    p.rect(x + 4, 84, x + 6, 124, rgb(0x3a2410));
    p.rect(x + 58, 84, x + 60, 124, rgb(0x3a2410));
    p.polygon([[x, 86], [x + 8, 70], [x + 56, 70], [x + 64, 86]], (px) => (Math.floor((px - x) / 8) % 2 ? a : b));
    p.rect(x + 2, 106, x + 62, 116, rgb(0x7a4a24));
    for (let g = 0; g < 6; g++) p.ellipse(x + 10 + g * 9, 103, 3, 3, [rgb(0xffd040), rgb(0x9fd8ff), rgb(0xc83030)][(g + i) % 3]);
  });
  // The scales over the middle stall, the Trading Post's sign.
  p.rect(159, 50, 161, 70, rgb(0x3a2410));
  p.rect(146, 52, 174, 54, rgb(0xffd040));
  p.polygon([[142, 62], [150, 62], [146, 55]], rgb(0xffd040));
  p.polygon([[170, 62], [178, 62], [174, 55]], rgb(0xffd040));
  return p;
}

const kOwnScenes: Record<string, () => Painter> = { rimewood, market };
const kNewsScenes: Record<string, string> = { hollowmere: 'bank', saltmarsh: 'ferry', frostfall: 'frostfall' };

export const kWikiMediaNames = [...Object.keys(kOwnScenes), ...Object.keys(kNewsScenes)].map((name) => `wiki-${name}.png`);

/** A wiki picture by its media name, drawn once and kept; null for any other name. */
export function wikiMedia(name: string, cache: Map<string, Buffer>): Buffer | null {
  const m = /^wiki-([a-z]+)\.png$/.exec(name);
  if (!m) return null;
  const scene = m[1];
  if (Object.prototype.hasOwnProperty.call(kNewsScenes, scene)) return newsArt(kNewsScenes[scene], cache);
  if (!Object.prototype.hasOwnProperty.call(kOwnScenes, scene)) return null;
  const key = `wiki:${scene}`;
  let png = cache.get(key);
  if (!png) {
    png = kOwnScenes[scene]().png(2);
    cache.set(key, png);
  }
  return png;
}
