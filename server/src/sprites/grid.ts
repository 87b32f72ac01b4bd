// Small sprites drawn from letter grids: each letter of a row is one pixel (scaled), looked
// up in a palette; "." is clear.
import { encodePng, type Rgba } from '../art.js';

export type Palette = Readonly<Record<string, Rgba>>;

export function gridSprite(rows: readonly string[], palette: Palette, scale = 1): Buffer {
  const height = rows.length;
  const width = Math.max(...rows.map((r) => r.length));
  return encodePng(width * scale, height * scale, (x, y) => {
    const letter = rows[Math.floor(y / scale)][Math.floor(x / scale)] ?? '.';
    return palette[letter] ?? [0, 0, 0, 0];
  });
}

export const rgb = (hex: number, alpha = 255): Rgba => [(hex >> 16) & 255, (hex >> 8) & 255, hex & 255, alpha];
