// Textures drawn in code, 32 by 32 px (the page scales each into its 128 px cell without
// smoothing, so they keep a hard pixel look). Each tiles seamlessly: the page repeats a
// texture within its cell and may slide it for an animated one.
import { encodePng, type Rgba } from '../art.js';

export type TextureName = 'ripple' | 'embers' | 'frost' | 'grain';

export interface ModelTexture {
  png: Buffer;
  opaque: boolean;
  /** [direction 0 to 4, speed]: 1 up, 2 right, 3 down, 4 left. */
  anim: [number, number];
}

const kSize = 32;
const rgb = (c: number, a = 255): Rgba => [(c >> 16) & 255, (c >> 8) & 255, c & 255, a];

/** Mixes two colours, t from 0 (a) to 1 (b). */
function mix(a: number, b: number, t: number): number {
  const ch = (s: number) => Math.round(((a >> s) & 255) * (1 - t) + ((b >> s) & 255) * t);
  return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// A small hash for speckles that repeat every 32 px.
const speck = (x: number, y: number) => (((x & 31) * 73856093) ^ ((y & 31) * 19349663)) >>> 0;

const kDraw: Record<TextureName, (base: number, accent: number) => (x: number, y: number) => Rgba> = {
  // Marsh water running down a cloak's hem: waves that slide with the animation.
  ripple: (base, accent) => (x, y) => {
    const wave = Math.sin(((x + 4 * Math.sin((y * 2 * Math.PI) / kSize)) * 2 * Math.PI) / 16);
    const t = wave > 0.75 ? 0.7 : wave > 0.2 ? 0.3 : 0;
    return rgb(mix(base, accent, t));
  },
  // Glowing cracks over a dark ground.
  embers: (base, accent) => (x, y) => {
    const crack = Math.abs(Math.sin((x * 2 * Math.PI) / 32 + Math.sin((y * 2 * Math.PI) / 16) * 1.5)) < 0.18;
    const spark = speck(x, y) % 29 === 0;
    return rgb(crack || spark ? accent : mix(base, 0x201010, 0.35));
  },
  // Frost flowers: pale crystals over the blade's own blue.
  frost: (base, accent) => (x, y) => {
    const dx = ((x + 8) % 16) - 8;
    const dy = ((y + 8) % 16) - 8;
    const star = dx === 0 || dy === 0 || Math.abs(dx) === Math.abs(dy);
    const near = Math.abs(dx) + Math.abs(dy) < 9;
    return rgb(star && near ? accent : base);
  },
  // Wood grain: long stripes with a knot.
  grain: (base, accent) => (x, y) => {
    const dx = x - 20;
    const dy = y - 12;
    const knot = Math.sqrt(dx * dx + dy * dy);
    const stripe = Math.sin(((y + (knot < 6 ? 6 - knot : 0)) * 2 * Math.PI) / 8);
    return rgb(stripe > 0.6 ? mix(base, accent, 0.45) : knot < 2 ? mix(base, 0x000000, 0.4) : base);
  },
};

/** Draws a texture in two colours (0xRRGGBB). */
export function drawTexture(name: TextureName, base: number, accent: number, anim: [number, number] = [0, 0]): ModelTexture {
  return { png: encodePng(kSize, kSize, kDraw[name](base, accent)), opaque: true, anim };
}
