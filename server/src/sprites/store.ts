// The store's sprites: the donator rank badges 2201 to 2204, small cut gems in each
// rank's colour (the highest rank has no badge).
import type { Rgba } from '../art.js';
import { Canvas } from '../storeArt.js';
import type { SpriteTable } from './table.js';

const rgb = (hex: number): Rgba => [(hex >> 16) & 255, (hex >> 8) & 255, hex & 255, 255];
const shade = (c: Rgba, f: number): Rgba => [Math.min(255, Math.round(c[0] * f)), Math.min(255, Math.round(c[1] * f)), Math.min(255, Math.round(c[2] * f)), 255];

function gem(hex: number, points: number): () => Buffer {
  return () => {
    const base = rgb(hex);
    const c = new Canvas(16, 16);
    const outline: [number, number][] = [];
    for (let i = 0; i < points * 2; i++) {
      const r = i % 2 === 0 ? 7 : points > 4 ? 4.2 : 6.2;
      const a = (i / (points * 2)) * Math.PI * 2 - Math.PI / 2;
      outline.push([8 + r * Math.cos(a), 8 + r * Math.sin(a)]);
    }
    c.polygon(outline, (x, y) => (x + y < 15 ? shade(base, 1.25) : shade(base, 0.7)));
    c.polygon([[8, 4.5], [11.5, 8], [8, 11.5], [4.5, 8]], base);
    c.set(6, 6, [255, 255, 255, 255]);
    return c.finishIcon().png();
  };
}

export const kStoreSprites: SpriteTable = {
  '2201': gem(0xc8b89a, 4),
  '2202': gem(0x7fd36b, 4),
  '2203': gem(0xff981f, 5),
  '2204': gem(0x6fc8ff, 6),
};
