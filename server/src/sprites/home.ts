// The home's sprites: 1118 and 1119 mark a filled buy and sell offer in the Trading Post
// activity (a coin with an arrow in, and out), 3120 is the wisp lantern of the front page.
import { type Rgba, encodePng } from '../art.js';
import type { SpriteTable } from './table.js';

const kClear: Rgba = [0, 0, 0, 0];
const kInk: Rgba = [0, 0, 0, 255];

/** A gold coin with an arrow: pointing in (down, green) for a buy, out (up, orange) for a sale. */
function coinArrow(up: boolean): () => Buffer {
  const arrow: Rgba = up ? [0xff, 0x98, 0x1f, 255] : [0x00, 0xd8, 0x00, 255];
  return () =>
    encodePng(13, 13, (x, y) => {
      // The arrow down the right-hand side.
      const ay = up ? 12 - y : y;
      const inShaft = x >= 9 && x <= 10 && ay >= 0 && ay <= 7;
      const inHead = ay >= 7 && ay <= 10 && Math.abs(x - 9.5) <= 10 - ay;
      const inHeadEdge = ay >= 7 && ay <= 11 && Math.abs(x - 9.5) <= 11 - ay;
      if (inShaft || inHead) return arrow;
      if (inHeadEdge || (x >= 8 && x <= 11 && ay >= 0 && ay <= 8)) return kInk;
      // The coin, down and to the left.
      const d = Math.hypot(x - 4.5, y - 7.5);
      if (d <= 3.6) return d >= 2.6 ? [0xb8, 0x86, 0x10, 255] : x + y < 11 ? [0xff, 0xe0, 0x60, 255] : [0xf0, 0xb8, 0x20, 255];
      if (d <= 4.6) return kInk;
      return kClear;
    });
}

function wispLantern(): Buffer {
  const frame: Rgba = [0x4a, 0x3a, 0x1a, 255];
  const glass: Rgba = [0xff, 0xf0, 0xa0, 255];
  const glow: Rgba = [0xff, 0xc8, 0x50, 255];
  return encodePng(16, 22, (x, y) => {
    if (y <= 1) return x >= 6 && x <= 9 && (y === 0 ? x === 7 || x === 8 : true) ? frame : kClear;
    if (y <= 4) return x >= 4 + (4 - y) && x <= 11 - (4 - y) ? frame : kClear;
    if (y <= 16) {
      if (x === 3 || x === 12) return frame;
      if (x > 3 && x < 12) return (x - 7.5) ** 2 + (y - 10) ** 2 < 6 ? glow : glass;
      return kClear;
    }
    if (y <= 18) return x >= 3 && x <= 12 ? frame : kClear;
    return x >= 6 && x <= 9 ? frame : kClear;
  });
}

export const kHomeSprites: SpriteTable = { '1118': coinArrow(false), '1119': coinArrow(true), '3120': wispLantern };
