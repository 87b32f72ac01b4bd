// The pictures of the demo news, drawn in code: a scene per story, 640 by 320.
import type { Rgba } from '../art.js';
import { Painter, dither, mix, rgb, scatter, wave } from './painter.js';

const W = 320;
const H = 160;

function sky(p: Painter, top: Rgba, horizon: Rgba, until = H) {
  p.rect(0, 0, W, until, (x, y) => dither(top, horizon, y / until, x, y, 8));
}

function stars(p: Painter, seed: number, count: number, below: number) {
  for (const [x, y] of scatter(seed, count, W, below)) p.set(x, y, rgb(0xfff6d8, 90 + ((x * 7 + y) % 5) * 30));
}

function hills(p: Painter, seed: number, base: number, amp: number, colour: Rgba, shadow?: Rgba) {
  const w = wave(seed);
  p.ridge((x) => base + w(x) * amp, shadow ? (x, y) => dither(colour, shadow, (y - base + amp) / (H - base + amp), x, y, 4) : colour);
}

function pines(p: Painter, seed: number, ground: (x: number) => number, colour: Rgba, snow: Rgba | null, size: number) {
  for (const [x] of scatter(seed, 34, W, 1)) {
    const gy = ground(x);
    const h = size + ((x * 13) % 7);
    p.polygon([[x, gy - h], [x - h / 3, gy], [x + h / 3, gy]], colour);
    if (snow) p.polygon([[x, gy - h], [x - h / 9, gy - h * 0.7], [x + h / 9, gy - h * 0.7]], snow);
  }
}

function frostfall(): Painter {
  const p = new Painter(W, H);
  sky(p, rgb(0x2a3c6a), rgb(0xc9def0), 110);
  p.ellipse(250, 36, 14, 14, rgb(0xf4f8ff));
  hills(p, 3, 82, 12, rgb(0x8aa6c8), rgb(0x5d7aa3));
  hills(p, 11, 104, 8, rgb(0xdfe9f5), rgb(0xa9bfdc));
  const ground = (x: number) => 118 + wave(21)(x) * 5;
  pines(p, 5, (x) => 104 + wave(11)(x) * 8, rgb(0x2c4a4a), rgb(0xeef4ff), 14);
  p.ridge(ground, (x, y) => dither(rgb(0xf6f9ff), rgb(0xb9cbe6), (y - 110) / 50, x, y, 4));
  pines(p, 9, ground, rgb(0x1d3535), rgb(0xffffff), 24);
  // The Ice Wyrm over the Rimewood: a long body and two swept wings.
  const body: [number, number][] = [];
  for (let i = 0; i <= 20; i++) body.push([92 + i * 4, 42 + Math.sin(i * 0.5) * 5]);
  for (const [x, y] of body) p.ellipse(x, y, 3, 2.4, rgb(0x1b2c48));
  p.polygon([[120, 40], [104, 14], [140, 36]], rgb(0x22385c));
  p.polygon([[140, 38], [160, 10], [156, 40]], rgb(0x22385c));
  p.polygon([[172, 44], [184, 38], [178, 48]], rgb(0x1b2c48));
  p.set(175, 42, rgb(0x9fd8ff));
  for (const [x, y] of scatter(77, 90, W, H)) p.set(x, y, rgb(0xffffff, 200));
  return p;
}

function fletching(): Painter {
  const p = new Painter(W, H);
  sky(p, rgb(0x40204a), rgb(0xffa24a), 120);
  p.ellipse(70, 96, 26, 26, rgb(0xffd27a));
  hills(p, 4, 104, 10, rgb(0x7a3a2a));
  hills(p, 8, 124, 6, rgb(0x3e2418), rgb(0x24140c));
  // A rimewood bow standing on its tip, and three arrows in the ground beside it.
  const bow = rgb(0xd8e8f4);
  for (let t = -1; t <= 1; t += 0.01) p.ellipse(200 + Math.cos(t) * 40 - 40, 84 + t * 52, 2.2, 2.2, t > -0.9 && t < 0.9 ? bow : rgb(0x6a4a2a));
  const string = 160 + Math.round(40 * Math.cos(1));
  for (let y = 33; y <= 135; y++) p.set(string, y, rgb(0xf0e6c8, 200));
  for (let i = 0; i < 3; i++) {
    const x = 236 + i * 14;
    const top = 78 + i * 6;
    p.rect(x, top, x + 1, 138, rgb(0x5a3a1e));
    p.polygon([[x - 3, top + 6], [x + 0.5, top - 2], [x + 4, top + 6]], rgb(0x9fd8ff));
    p.rect(x - 2, 132, x + 3, 136, rgb(0xff981f));
  }
  return p;
}

function bank(): Painter {
  const p = new Painter(W, H);
  sky(p, rgb(0x0c1026), rgb(0x2a3456), 130);
  stars(p, 31, 120, 90);
  p.ellipse(60, 30, 11, 11, rgb(0xf2ecd0));
  p.ellipse(64, 27, 10, 10, rgb(0x0f1430));
  hills(p, 6, 120, 6, rgb(0x1e2438));
  // Hollowmere's bank: a squat keep with two towers and warm windows.
  const stone = rgb(0x4a4a58);
  p.rect(120, 70, 220, 140, stone);
  p.rect(104, 50, 130, 140, rgb(0x3e3e4c));
  p.rect(210, 50, 236, 140, rgb(0x3e3e4c));
  for (let x = 104; x < 236; x += 8) p.rect(x, 44, x + 4, 50, rgb(0x3e3e4c));
  p.polygon([[116, 30], [100, 50], [134, 50]], rgb(0x6a2a2a));
  p.polygon([[223, 30], [206, 50], [240, 50]], rgb(0x6a2a2a));
  const lit = rgb(0xffd060);
  for (const [x, y] of [[140, 84], [160, 84], [180, 84], [200, 84], [114, 64], [220, 64], [114, 96], [220, 96]]) p.rect(x, y, x + 6, y + 9, lit);
  p.rect(160, 112, 180, 140, rgb(0x2a1a10));
  p.ellipse(170, 112, 10, 8, rgb(0x2a1a10));
  p.rect(0, 140, W, H, (x, y) => dither(rgb(0x2a2a30), rgb(0x141418), (y - 140) / 20, x, y, 3));
  return p;
}

function ferry(): Painter {
  const p = new Painter(W, H);
  sky(p, rgb(0x3a5c8a), rgb(0xffb070), 96);
  p.ellipse(240, 90, 22, 22, rgb(0xffe0a0));
  hills(p, 12, 84, 6, rgb(0x5a6a5a));
  // The Saltmarsh: calm water with the sun's path broken into streaks.
  p.rect(0, 96, W, H, (x, y) => dither(rgb(0x6a8ab0), rgb(0x22365a), (y - 96) / 64, x, y, 5));
  for (let y = 98; y < H; y += 3) {
    const half = 4 + (y - 96) / 3;
    p.rect(240 - half + ((y * 7) % 5), y, 240 + half - ((y * 3) % 4), y + 1, rgb(0xffd090, 170));
  }
  // The ferry, its sail and a lamp.
  p.polygon([[90, 108], [176, 108], [166, 122], [100, 122]], rgb(0x5a3418));
  p.rect(100, 104, 166, 108, rgb(0x7a4a24));
  p.rect(131, 52, 134, 104, rgb(0x3a2410));
  p.polygon([[134, 54], [134, 100], [170, 100]], rgb(0xeadcb8));
  p.polygon([[131, 60], [131, 98], [104, 98]], rgb(0xd8c8a0));
  p.ellipse(170, 100, 2, 2, rgb(0xffe060));
  for (let y = 124; y < 134; y += 2) p.rect(102 + (y % 4), y, 164 - (y % 4), y + 1, rgb(0x3a2410, 110));
  return p;
}

function deepwater(): Painter {
  const p = new Painter(W, H);
  p.rect(0, 0, W, H, (x, y) => dither(rgb(0x3aa0c8), rgb(0x061a34), y / H, x, y, 8));
  // Light falling through the water.
  for (const x0 of [40, 120, 210, 280]) p.polygon([[x0, 0], [x0 + 14, 0], [x0 + 44, H], [x0 + 22, H]], rgb(0xbfefff, 28));
  // The Sunken Archive: broken columns and a fallen lintel.
  const stone = (x: number, y: number) => dither(rgb(0x6a8a90), rgb(0x2a4048), y / H, x, y, 4);
  for (const [x, top] of [[70, 70], [110, 88], [200, 60], [240, 96]] as const) p.rect(x, top, x + 16, 150, stone);
  p.polygon([[62, 70], [130, 60], [132, 66], [64, 77]], stone);
  p.rect(0, 146, W, H, rgb(0x1a2a2a));
  for (const [x, y] of scatter(53, 12, W, 120)) {
    p.ellipse(x, y + 10, 4, 2, rgb(0xffb040));
    p.polygon([[x + 4, y + 10], [x + 8, y + 7], [x + 8, y + 13]], rgb(0xffb040));
  }
  for (const [x, y] of scatter(88, 30, W, H)) p.ellipse(x, y, 1, 1, rgb(0xdff8ff, 150));
  return p;
}

function undying(): Painter {
  const p = new Painter(W, H);
  sky(p, rgb(0x0a140e), rgb(0x2a4a34), 100);
  stars(p, 17, 60, 70);
  p.ellipse(230, 40, 20, 20, rgb(0x9aff9a));
  p.ellipse(236, 36, 6, 5, rgb(0x7ae07a));
  p.rect(0, 96, W, 120, (x, y) => dither(rgb(0x1a3a2a), rgb(0x0a1a12), (y - 96) / 24, x, y, 4));
  // The cursed shore and the risen dead walking out of the surf.
  p.ridge((x) => 112 + wave(41)(x) * 6, (x, y) => dither(rgb(0x4a4430), rgb(0x221e14), (y - 106) / 54, x, y, 4));
  const bone = rgb(0xcfe8c8);
  for (const [x, y] of [[70, 112], [104, 118], [150, 110], [186, 116], [262, 114]] as const) {
    p.ellipse(x, y - 22, 4, 4, bone);
    p.rect(x - 1, y - 18, x + 1, y - 4, bone);
    p.rect(x - 6, y - 15, x + 6, y - 13, bone);
    p.rect(x - 3, y - 4, x - 1, y + 4, bone);
    p.rect(x + 1, y - 4, x + 3, y + 4, bone);
    p.set(x - 2, y - 23, rgb(0x00ff00));
    p.set(x + 1, y - 23, rgb(0x00ff00));
  }
  for (const [x, y] of scatter(29, 50, W, 40)) p.set(x, 100 + y, rgb(0x9aff9a, 80));
  return p;
}

function lantern(): Painter {
  const p = new Painter(W, H);
  sky(p, rgb(0x141028), rgb(0x3a2a4a), 110);
  stars(p, 61, 100, 80);
  hills(p, 2, 100, 10, rgb(0x2a2438));
  hills(p, 14, 122, 8, rgb(0x3a3020), rgb(0x1a140c));
  // A wisp lantern on the moor, its glow falling on the heather.
  for (let r = 50; r > 0; r -= 5) p.ellipse(160, 92, r, r * 0.8, rgb(0xffd27a, 14));
  p.rect(159, 100, 161, 138, rgb(0x2a1a0a));
  p.rect(152, 84, 168, 100, rgb(0x4a3a1a));
  p.rect(154, 86, 166, 98, rgb(0xfff0a0));
  p.polygon([[150, 84], [160, 76], [170, 84]], rgb(0x4a3a1a));
  for (const [x, y] of scatter(7, 40, W, 30)) p.set(x, 128 + y, mix(rgb(0x8a4a8a), rgb(0xffd27a), x > 120 && x < 200 ? 0.5 : 0));
  for (const [x, y] of [[120, 70], [206, 62], [188, 50]] as const) p.ellipse(x, y, 1.5, 1.5, rgb(0x9fe8ff));
  return p;
}

const kScenes: Record<string, () => Painter> = { frostfall, fletching, bank, ferry, deepwater, undying, lantern };

export const kNewsArtNames = Object.keys(kScenes);

/** The named picture as PNG bytes, or null. Each is drawn once and kept. */
export function newsArt(name: string, cache: Map<string, Buffer>): Buffer | null {
  const draw = Object.prototype.hasOwnProperty.call(kScenes, name) ? kScenes[name] : undefined;
  if (!draw) return null;
  let png = cache.get(name);
  if (!png) {
    png = draw().png(2);
    cache.set(name, png);
  }
  return png;
}
