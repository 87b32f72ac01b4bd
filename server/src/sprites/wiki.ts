// The wiki's sprites, for its infoboxes and cards: the Frostbrand sword (3301), a scroll
// of commands (3302), the Trading Post's scales (3303), a signpost for first steps
// (3304), the crest of the six classes (3305) and the Frostfall snowflake (3306).
import { encodePng, type Rgba } from '../art.js';
import { type Palette, gridSprite, rgb } from './grid.js';
import type { SpriteTable } from './table.js';

const kPalette: Palette = {
  k: rgb(0x1a1208),
  w: rgb(0xf4f8ff),
  l: rgb(0x9fd8ff),
  g: rgb(0x8a8a96),
  b: rgb(0x8a5a2a),
  B: rgb(0x5a3a1a),
  y: rgb(0xffd040),
  o: rgb(0xc8882a),
  p: rgb(0xf0e0b8),
  R: rgb(0xc83030),
  u: rgb(0x3a5ad8),
  G: rgb(0x3aa83a),
  P: rgb(0x8a4ac8),
  h: rgb(0x6a8a3a),
  H: rgb(0x4a6a2a),
};

export const kWikiSpriteIds = { sword: '3301', scroll: '3302', scales: '3303', signpost: '3304', crest: '3305', snowflake: '3306' } as const;

const kSword = [
  '................',
  '.............kk.',
  '............klk.',
  '...........klwk.',
  '..........klwk..',
  '.........klwk...',
  '........klwk....',
  '...k...klwk.....',
  '...kk.klwk......',
  '....kkgwk.......',
  '.....kygk.......',
  '....kbkkyk......',
  '...kbk..kk......',
  '..kyk...........',
  '..kk............',
  '................',
];

const kScroll = [
  '................',
  '..kkkkkkkkkkkk..',
  '.kbbbbbbbbbbbbk.',
  '..kkkkkkkkkkkk..',
  '..kppppppppppk..',
  '..kpkpkkkkkppk..',
  '..kppppppppppk..',
  '..kpkpkkkkpppk..',
  '..kppppppppppk..',
  '..kpkpkkkkkkpk..',
  '..kppppppppppk..',
  '..kpkpkkkppppk..',
  '..kppppppppppk..',
  '..kkkkkkkkkkkk..',
  '.kbbbbbbbbbbbbk.',
  '..kkkkkkkkkkkk..',
];

const kScales = [
  '................',
  '.......yy.......',
  '.......yy.......',
  '.yyyyyyyyyyyyyy.',
  '.k.....yy.....k.',
  '.k.....yy.....k.',
  'k.k....yy....k.k',
  'k..k...yy...k..k',
  'kkkkk..yy..kkkkk',
  '.ooo...yy...ooo.',
  '..o....yy....o..',
  '.......yy.......',
  '.......yy.......',
  '.....yyyyyy.....',
  '....yyyyyyyy....',
  '................',
];

const kSignpost = [
  '................',
  '.......BB.......',
  '.kkkkkkkkkkkk...',
  'kbbbbbbbbbbbbk..',
  '.kkkkkkkkkkkk...',
  '.......BB.......',
  '...kkkkkkkkkkkk.',
  '..kbbbbbbbbbbbbk',
  '...kkkkkkkkkkkk.',
  '.......BB.......',
  '.......BB.......',
  '.......BB.......',
  '.......BB.......',
  '.....hHHHHh.....',
  '...hHHHHHHHHh...',
  '................',
];

const kCrest = [
  '................',
  '.kkkkkkkkkkkkkk.',
  '.kRRRRRRuuuuuuk.',
  '.kRRRRRRuuuuuuk.',
  '.kRRRRyyyyuuuuk.',
  '.kRRRRyyyyuuuuk.',
  '.kGGGGyyyyPPPPk.',
  '.kGGGGyyyyPPPPk.',
  '.kGGGGGGPPPPPPk.',
  '..kGGGGGPPPPPk..',
  '...kGGGGPPPPk...',
  '....kGGGPPPk....',
  '.....kGGPPk.....',
  '......kGPk......',
  '.......kk.......',
  '................',
];

/** Six arms with a pair of twigs each, drawn at 21 by 21 and doubled. */
function snowflake(): Buffer {
  const size = 21;
  const c = 10;
  const ice: Rgba = [0xe8, 0xf4, 0xff, 255];
  const edge: Rgba = [0x3a, 0x6a, 0xa8, 255];
  const on = (x: number, y: number) => {
    const dx = x - c;
    const dy = y - c;
    const r = Math.hypot(dx, dy);
    if (r > 9.6) return false;
    for (let arm = 0; arm < 6; arm++) {
      const a = (arm * Math.PI) / 3;
      const along = dx * Math.cos(a) + dy * Math.sin(a);
      const across = -dx * Math.sin(a) + dy * Math.cos(a);
      if (along >= -0.5 && Math.abs(across) < 0.8) return true;
      // The twigs leave each arm two thirds of the way out, at 60 degrees.
      if (along > 5 && Math.abs(Math.abs(across) - (along - 5) * 1.7) < 0.9 && Math.abs(across) < 3.2) return true;
    }
    return r < 1.8;
  };
  return encodePng(size * 2, size * 2, (px, py) => {
    const x = Math.floor(px / 2);
    const y = Math.floor(py / 2);
    if (on(x, y)) return ice;
    const near = [[1, 0], [-1, 0], [0, 1], [0, -1]].some(([ox, oy]) => on(x + ox, y + oy));
    return near ? edge : [0, 0, 0, 0];
  });
}

export const kWikiSprites: SpriteTable = {
  [kWikiSpriteIds.sword]: () => gridSprite(kSword, kPalette, 2),
  [kWikiSpriteIds.scroll]: () => gridSprite(kScroll, kPalette, 2),
  [kWikiSpriteIds.scales]: () => gridSprite(kScales, kPalette, 2),
  [kWikiSpriteIds.signpost]: () => gridSprite(kSignpost, kPalette, 2),
  [kWikiSpriteIds.crest]: () => gridSprite(kCrest, kPalette, 2),
  [kWikiSpriteIds.snowflake]: snowflake,
};
