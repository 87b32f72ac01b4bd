// The store's pictures, drawn in code: item icons in the game's 36 by 32 style (a black
// outline and a soft shadow), two wide media pictures, an animated lantern render and a
// bow render. Shapes are filled on a small RGBA canvas and encoded as PNG.
import { encodePng, type Rgba } from './art.js';

const rgb = (hex: number, alpha = 255): Rgba => [(hex >> 16) & 255, (hex >> 8) & 255, hex & 255, alpha];
const kClear: Rgba = [0, 0, 0, 0];
const kOutline: Rgba = [0, 0, 0, 255];

export class Canvas {
  readonly px: Rgba[];
  constructor(readonly w: number, readonly h: number, fill: Rgba = kClear) {
    this.px = Array.from({ length: w * h }, () => fill);
  }

  get(x: number, y: number): Rgba {
    return x < 0 || y < 0 || x >= this.w || y >= this.h ? kClear : this.px[y * this.w + x];
  }

  set(x: number, y: number, c: Rgba): void {
    x = Math.round(x);
    y = Math.round(y);
    if (x < 0 || y < 0 || x >= this.w || y >= this.h) return;
    if (c[3] === 255) {
      this.px[y * this.w + x] = c;
      return;
    }
    const under = this.px[y * this.w + x];
    const a = c[3] / 255;
    const outA = a + (under[3] / 255) * (1 - a);
    if (outA === 0) return;
    const mix = (i: number) => Math.round((c[i] * a + under[i] * (under[3] / 255) * (1 - a)) / outA);
    this.px[y * this.w + x] = [mix(0), mix(1), mix(2), Math.round(outA * 255)];
  }

  /** Fills every pixel whose centre the shape holds; the colour may depend on the place. */
  shape(inside: (x: number, y: number) => boolean, colour: Rgba | ((x: number, y: number) => Rgba)): this {
    for (let y = 0; y < this.h; y++) {
      for (let x = 0; x < this.w; x++) {
        if (inside(x + 0.5, y + 0.5)) this.set(x, y, typeof colour === 'function' ? colour(x, y) : colour);
      }
    }
    return this;
  }

  rect(x0: number, y0: number, w: number, h: number, c: Rgba | ((x: number, y: number) => Rgba)): this {
    return this.shape((x, y) => x >= x0 && x < x0 + w && y >= y0 && y < y0 + h, c);
  }

  ellipse(cx: number, cy: number, rx: number, ry: number, c: Rgba | ((x: number, y: number) => Rgba)): this {
    return this.shape((x, y) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, c);
  }

  polygon(points: [number, number][], c: Rgba | ((x: number, y: number) => Rgba)): this {
    return this.shape((x, y) => {
      let inside = false;
      for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
        const [xi, yi] = points[i];
        const [xj, yj] = points[j];
        if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
      }
      return inside;
    }, c);
  }

  line(x0: number, y0: number, x1: number, y1: number, c: Rgba, width = 1): this {
    const steps = Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0)) * 2 + 1;
    for (let i = 0; i <= steps; i++) {
      const x = x0 + ((x1 - x0) * i) / steps;
      const y = y0 + ((y1 - y0) * i) / steps;
      for (let dy = 0; dy < width; dy++) for (let dx = 0; dx < width; dx++) this.set(Math.floor(x + dx - (width - 1) / 2), Math.floor(y + dy - (width - 1) / 2), c);
    }
    return this;
  }

  /** The game's icon finish: a one-pixel black outline around the drawing and a shadow below right. */
  finishIcon(): this {
    const solid = this.px.map((p) => p[3] > 0);
    const at = (x: number, y: number) => x >= 0 && y >= 0 && x < this.w && y < this.h && solid[y * this.w + x];
    for (let y = 0; y < this.h; y++) {
      for (let x = 0; x < this.w; x++) {
        if (at(x, y)) continue;
        if (at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1)) this.px[y * this.w + x] = kOutline;
        else if (at(x - 1, y - 1)) this.px[y * this.w + x] = [0x30, 0x30, 0x30, 255];
      }
    }
    return this;
  }

  png(): Buffer {
    return encodePng(this.w, this.h, (x, y) => this.px[y * this.w + x]);
  }
}

/** A colour that runs from `a` at the top to `b` at the bottom of [y0, y1]. */
export function vertical(a: Rgba, b: Rgba, y0: number, y1: number) {
  return (_x: number, y: number): Rgba => {
    const t = Math.min(1, Math.max(0, (y - y0) / Math.max(1, y1 - y0)));
    return [0, 1, 2, 3].map((i) => Math.round(a[i] + (b[i] - a[i]) * t)) as Rgba;
  };
}

// ---- item icons, 36 by 32 ----

function moorhound(): Buffer {
  const fur = rgb(0x8a5a2e);
  const dark = rgb(0x5a3818);
  const c = new Canvas(36, 32);
  c.polygon([[7, 4], [13, 9], [9, 18], [5, 14]], dark); // left ear
  c.polygon([[29, 4], [23, 9], [27, 18], [31, 14]], dark); // right ear
  c.ellipse(18, 15, 10, 10, fur);
  c.ellipse(18, 22, 6.5, 5, rgb(0xc8a070));
  c.ellipse(18, 19.5, 2.6, 1.8, rgb(0x1a1010));
  c.rect(13, 12, 2, 3, rgb(0x101010)).rect(21, 12, 2, 3, rgb(0x101010));
  c.set(13, 12, rgb(0xffffff));
  c.set(21, 12, rgb(0xffffff));
  c.line(16, 25, 20, 25, rgb(0x7a3a2a));
  return c.finishIcon().png();
}

function wyrmling(): Buffer {
  const scale = vertical(rgb(0xbfe8ff), rgb(0x3f86c8), 4, 28);
  const c = new Canvas(36, 32);
  c.polygon([[4, 14], [14, 6], [12, 16]], rgb(0x9fd8ff, 220)); // wing
  c.ellipse(20, 22, 11, 6, scale); // coiled body
  c.ellipse(20, 22, 5, 2.5, rgb(0x2a5a90));
  c.ellipse(27, 11, 6, 5, scale); // head
  c.polygon([[24, 7], [22, 1], [27, 6]], rgb(0xf0f8ff)); // horn
  c.polygon([[31, 12], [35, 14], [31, 15]], scale); // snout
  c.rect(28, 9, 2, 2, rgb(0xffff00));
  c.polygon([[9, 24], [2, 28], [10, 27]], scale); // tail
  return c.finishIcon().png();
}

function crown(): Buffer {
  const gold = vertical(rgb(0xfff0a0), rgb(0xb07a10), 6, 26);
  const c = new Canvas(36, 32);
  c.polygon([[5, 24], [5, 10], [11, 17], [18, 6], [25, 17], [31, 10], [31, 24]], gold);
  c.rect(5, 22, 27, 4, rgb(0x9a6a10));
  for (const [x, y, col] of [[11, 21, 0xff3030], [18, 21, 0x30c0ff], [25, 21, 0xff3030]] as const) c.ellipse(x, y, 2, 1.8, rgb(col));
  for (const [x, y] of [[5, 9], [18, 5], [31, 9]]) c.ellipse(x, y, 1.6, 1.6, rgb(0xd8c080)); // wheat tips
  return c.finishIcon().png();
}

function lamp(): Buffer {
  const brass = vertical(rgb(0xffe27a), rgb(0x9a6a12), 12, 28);
  const c = new Canvas(36, 32);
  c.ellipse(17, 21, 11, 6, brass);
  c.polygon([[26, 19], [35, 14], [33, 18], [27, 23]], brass); // spout
  c.ellipse(6, 19, 3, 4, rgb(0, 0)); // handle hole drawn as a ring below
  c.shape((x, y) => Math.abs(Math.hypot(x - 5, y - 19) - 3.2) < 1, rgb(0xb08020));
  c.rect(13, 26, 9, 3, rgb(0x8a5a10));
  c.ellipse(34, 9, 2.2, 4, rgb(0xffa020)); // flame
  c.ellipse(34, 10, 1.2, 2.4, rgb(0xffff80));
  c.ellipse(17, 15, 4, 1.6, rgb(0xfff4c0));
  return c.finishIcon().png();
}

function bankKey(): Buffer {
  const brass = rgb(0xe0b040);
  const c = new Canvas(36, 32);
  c.shape((x, y) => Math.abs(Math.hypot(x - 9, y - 16) - 5.5) < 2, brass);
  c.rect(14, 14, 18, 4, brass);
  c.rect(25, 18, 3, 5, brass).rect(30, 18, 3, 7, brass);
  c.line(15, 15, 30, 15, rgb(0xfff0a0));
  return c.finishIcon().png();
}

function scroll(): Buffer {
  const paper = vertical(rgb(0xf4e6c0), rgb(0xc8ac78), 6, 26);
  const c = new Canvas(36, 32);
  c.rect(7, 8, 22, 16, paper);
  c.ellipse(7, 16, 3, 8.5, rgb(0xd8c090));
  c.ellipse(29, 16, 3, 8.5, rgb(0xd8c090));
  for (let y = 11; y <= 19; y += 3) c.line(11, y, 24, y, rgb(0x8a7450));
  c.ellipse(22, 23, 3.5, 3.5, rgb(0xc02020)); // seal
  c.ellipse(22, 23, 1.5, 1.5, rgb(0xff6060));
  return c.finishIcon().png();
}

function runePouch(): Buffer {
  const leather = vertical(rgb(0xa06a3a), rgb(0x5a3414), 8, 30);
  const c = new Canvas(36, 32);
  c.ellipse(18, 20, 11, 9, leather);
  c.polygon([[11, 12], [25, 12], [22, 6], [14, 6]], rgb(0x7a4a22));
  c.line(11, 12, 25, 12, rgb(0xd8b070), 2);
  c.polygon([[18, 15], [22, 20], [18, 25], [14, 20]], rgb(0x40ffd0)); // glowing rune
  c.ellipse(18, 20, 1.4, 1.4, rgb(0xffffff));
  return c.finishIcon().png();
}

function chest(): Buffer {
  const wood = vertical(rgb(0xa8703a), rgb(0x5e3a18), 6, 28);
  const c = new Canvas(36, 32);
  c.rect(4, 13, 28, 14, wood);
  c.ellipse(18, 13, 14, 6, wood);
  c.rect(4, 12, 28, 2, rgb(0x3a2410));
  for (const x of [7, 27]) c.rect(x, 8, 2, 19, rgb(0xe0b040));
  c.rect(15, 14, 6, 6, rgb(0xe0b040));
  c.rect(17, 16, 2, 3, rgb(0x3a2410));
  return c.finishIcon().png();
}

function mantle(): Buffer {
  const cloth = vertical(rgb(0xc070ff), rgb(0x4a1870), 4, 30);
  const c = new Canvas(36, 32);
  c.polygon([[12, 4], [24, 4], [33, 29], [3, 29]], cloth);
  c.polygon([[14, 4], [22, 4], [18, 10]], rgb(0x2a0c40)); // collar
  c.rect(3, 27, 31, 2, rgb(0xffd040));
  c.ellipse(18, 6, 2, 2, rgb(0xffd040));
  return c.finishIcon().png();
}

// ---- media pictures, 320 by 180, drawn smoothly by the page ----

function frostfallBanner(): Buffer {
  const c = new Canvas(320, 180);
  c.rect(0, 0, 320, 180, vertical(rgb(0x0c1830), rgb(0x4a7ab0), 0, 150));
  c.ellipse(250, 46, 22, 22, rgb(0xf4f8ff));
  c.ellipse(258, 40, 20, 20, vertical(rgb(0x10203a), rgb(0x1a3050), 0, 150)); // a crescent
  for (let i = 0; i < 40; i++) c.set((i * 97) % 320, (i * 53) % 90, rgb(0xffffff, 120 + ((i * 31) % 135)));
  c.polygon([[0, 180], [0, 110], [60, 50], [110, 100], [170, 40], [240, 110], [320, 70], [320, 180]], vertical(rgb(0xdfeeff), rgb(0x7f9ec0), 40, 180));
  c.polygon([[60, 50], [48, 62], [72, 62]], rgb(0xffffff)).polygon([[170, 40], [156, 54], [184, 54]], rgb(0xffffff));
  c.rect(0, 150, 320, 30, vertical(rgb(0x3a5a80), rgb(0x18283a), 150, 180));
  for (const x of [30, 52, 270, 292]) c.polygon([[x, 120], [x - 9, 154], [x + 9, 154]], rgb(0x1c3a2c));
  c.rect(140, 132, 40, 22, rgb(0x5a3a1e)).polygon([[136, 132], [160, 116], [184, 132]], rgb(0xdfeeff));
  c.rect(156, 142, 8, 12, rgb(0xffc040));
  return c.png();
}

function battlePassBanner(): Buffer {
  const c = new Canvas(320, 180);
  c.rect(0, 0, 320, 180, vertical(rgb(0x2a1a0c), rgb(0x6a3a14), 0, 180));
  for (let i = 0; i < 9; i++) c.polygon([[160, 90], [160 + 260 * Math.cos(i * 0.7), 90 + 260 * Math.sin(i * 0.7)], [160 + 260 * Math.cos(i * 0.7 + 0.25), 90 + 260 * Math.sin(i * 0.7 + 0.25)]], rgb(0xffc040, 40));
  c.polygon([[160, 22], [214, 40], [206, 112], [160, 156], [114, 112], [106, 40]], vertical(rgb(0xd8e8ff), rgb(0x5a7aa0), 22, 156));
  c.polygon([[160, 34], [202, 48], [196, 106], [160, 142], [124, 106], [118, 48]], vertical(rgb(0x3a6ab0), rgb(0x142a50), 34, 142));
  c.polygon([[160, 52], [170, 84], [160, 122], [150, 84]], rgb(0xbfe8ff)); // ice shard crest
  c.rect(40, 150, 240, 18, rgb(0x8a1a1a)).rect(40, 150, 240, 3, rgb(0xc03030));
  return c.png();
}

function saltmarshBanner(): Buffer {
  const c = new Canvas(320, 180);
  c.rect(0, 0, 320, 180, vertical(rgb(0xf0b070), rgb(0x90b0c0), 0, 100));
  c.ellipse(80, 92, 26, 26, rgb(0xfff0c0, 220));
  c.rect(0, 100, 320, 80, vertical(rgb(0x3a7a8a), rgb(0x103a48), 100, 180));
  for (let y = 108; y < 180; y += 9) for (let x = (y * 7) % 30; x < 320; x += 30) c.line(x, y, x + 10, y, rgb(0xbfe0e8, 150));
  c.polygon([[150, 128], [250, 128], [236, 146], [164, 146]], rgb(0x6a4020)); // boat
  c.line(200, 128, 200, 60, rgb(0x3a2410), 2);
  c.polygon([[202, 64], [202, 122], [244, 122]], rgb(0xf4ead0));
  c.line(170, 130, 120, 160, rgb(0xffffff, 180)); // fishing line
  c.polygon([[0, 180], [0, 140], [40, 128], [90, 150], [60, 180]], rgb(0x4a5a2a));
  return c.png();
}

// ---- renders: an animated lantern (8 frames) and a bow, 64 by 64 ----

export const kLanternFrames = 8;

export function lanternFrame(frame: number): Buffer {
  const c = new Canvas(64, 64);
  const glow = 0.5 + 0.5 * Math.sin((frame / kLanternFrames) * Math.PI * 2);
  c.ellipse(32, 36, 20 + glow * 4, 20 + glow * 4, rgb(0x80ffe0, Math.round(30 + glow * 40)));
  c.rect(30, 4, 4, 8, rgb(0x3a3a3a)); // hook
  c.shape((x, y) => Math.abs(Math.hypot(x - 32, y - 6) - 4) < 1 && y < 7, rgb(0x5a5a5a));
  c.polygon([[22, 14], [42, 14], [38, 10], [26, 10]], rgb(0x4a4a52));
  c.rect(22, 14, 20, 32, rgb(0x9fe8e0, 110));
  for (const x of [22, 31, 41]) c.rect(x, 14, 2, 32, rgb(0x4a4a52));
  c.rect(20, 46, 24, 5, rgb(0x4a4a52));
  const sway = Math.round(Math.sin((frame / kLanternFrames) * Math.PI * 2) * 2);
  c.ellipse(32 + sway, 30, 5, 7, rgb(0x60ffd0, 220)); // the wisp
  c.ellipse(32 + sway, 31, 2.5, 3.5, rgb(0xf0fff8));
  c.set(30 + sway, 29, rgb(0x103030));
  c.set(34 + sway, 29, rgb(0x103030));
  return c.png();
}

export function bowRender(): Buffer {
  const c = new Canvas(64, 64);
  const wood = rgb(0xdce8f0);
  c.shape((x, y) => Math.abs(Math.hypot(x - 6, y - 58) - 48) < 2.4 && x > 8 && y < 56, vertical(wood, rgb(0x7fa0c0), 8, 56));
  c.line(12, 10, 54, 52, rgb(0xf4f4f4)); // string
  c.rect(26, 26, 6, 6, rgb(0x5a3a1e)); // grip
  for (const [x, y] of [[12, 12], [52, 52]]) c.ellipse(x, y, 2.5, 2.5, rgb(0x9fd8ff));
  return c.png();
}

/** Icons and media by file name, served under /launcher/v2/store/art/. */
export const kStoreArt: Readonly<Record<string, () => Buffer>> = {
  'moorhound.png': moorhound,
  'wyrmling.png': wyrmling,
  'harvest-crown.png': crown,
  'lamp.png': lamp,
  'bank-key.png': bankKey,
  'name-scroll.png': scroll,
  'rune-pouch.png': runePouch,
  'mystery-chest.png': chest,
  'sovereign-mantle.png': mantle,
  'frostfall-bundle.png': frostfallBanner,
  'battle-pass.png': battlePassBanner,
  'saltmarsh-set.png': saltmarshBanner,
};
