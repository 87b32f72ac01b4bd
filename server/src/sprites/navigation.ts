// The navigation's sprites: 1094 is the wiki's book.
import { encodePng, type Rgba } from '../art.js';
import type { SpriteTable } from './table.js';

function wikiBook(): Buffer {
  const cover: Rgba = [0x7a, 0x2e, 0x1e, 255];
  const edge: Rgba = [0x3a, 0x14, 0x0c, 255];
  const pages: Rgba = [0xe8, 0xdc, 0xb8, 255];
  const gold: Rgba = [0xff, 0xd0, 0x40, 255];
  return encodePng(24, 24, (x, y) => {
    if (x < 3 || x > 20 || y < 2 || y > 21) return [0, 0, 0, 0];
    if (x === 3 || x === 20 || y === 2 || y === 21) return edge;
    if (x >= 17 && y >= 4 && y <= 19) return pages;
    if (x === 5) return edge; // spine
    if ((y === 8 || y === 14) && x > 7 && x < 15) return gold;
    if (x >= 9 && x <= 13 && y >= 10 && y <= 12) return gold;
    return cover;
  });
}

export const kNavigationSprites: SpriteTable = { '1094': wikiBook };
