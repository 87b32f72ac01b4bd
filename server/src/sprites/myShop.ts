// The personal shop's item sprites: cosmetics and the game items its bundles hold.
import { gridSprite, rgb, type Palette } from './grid.js';
import type { SpriteTable } from './table.js';

export const kMyShopSpriteIds = {
  emberCape: '2320',
  wispAura: '2321',
  wayfarerBoots: '2322',
  pineLogs: '2323',
  rawTrout: '2324',
  moorTea: '2325',
} as const;

const k = rgb(0x000000);

const kCape = [
  '................',
  '.....kkkkkk.....',
  '....kYyyyyYk....',
  '...kRRrrrrRRk...',
  '...kRrrrrrrRk...',
  '..kRrrrorrrrRk..',
  '..kRrrrorrrrRk..',
  '..kRrrooorrrRk..',
  '.kRrrrooorrrrRk.',
  '.kRrrooooorrrRk.',
  '.kRrrooYoorrrRk.',
  '.kRrrrooorrrrRk.',
  'kRrrrrrorrrrrrRk',
  'kRRrrrrrrrrrrRRk',
  '.kkRRRRRRRRRRkk.',
  '...kkkkkkkkkk...',
];
const kCapePalette: Palette = { k, R: rgb(0x6a1608), r: rgb(0xb8300f), o: rgb(0xff981f), Y: rgb(0xffd040), y: rgb(0xb8860b) };

const kAura = [
  '.....aa..aa.....',
  '...aa..bb..aa...',
  '..a..bbccbb..a..',
  '.a..bcc..ccb..a.',
  '.a.bc..ww..cb.a.',
  'a.bc..wwww..cb.a',
  'a.bc.wwWWww.cb.a',
  '.abc.wWWWWw.cba.',
  '.abc.wWWWWw.cba.',
  'a.bc.wwWWww.cb.a',
  'a.bc..wwww..cb.a',
  '.a.bc..ww..cb.a.',
  '.a..bcc..ccb..a.',
  '..a..bbccbb..a..',
  '...aa..bb..aa...',
  '.....aa..aa.....',
];
const kAuraPalette: Palette = { a: rgb(0x2a7a6a), b: rgb(0x3fb8a0), c: rgb(0x7fe8d0), w: rgb(0xc8fff0), W: rgb(0xffffff) };

const kBoots = [
  '................',
  '..kkkkk.........',
  '..kbbbk.........',
  '..kbBbk...kkkkk.',
  '..kbBbk...kbbbk.',
  '..kbBbk...kbBbk.',
  '..kyyyk...kbBbk.',
  '..kbbbk...kyyyk.',
  '..kbbbk...kbbbk.',
  '..kbbbbk..kbbbk.',
  '..kbbbbbk.kbbbbk',
  '..kbbbbbbkkbbbbb',
  '..kkkkkkkkkbbbbb',
  '...........kkkkk',
  '................',
  '................',
];
const kBootsPalette: Palette = { k, b: rgb(0x6b4a2a), B: rgb(0x8a6a3a), y: rgb(0xc8a040) };

const kLogs = [
  '................',
  '................',
  '...kkkkkkkkkk...',
  '..kbbbbbbbbbbkk.',
  '..kbBbbbbBbbkrrk',
  '..kbbbbbbbbbkrlk',
  '...kkkkkkkkkkkk.',
  '..kkkkkkkkkkkk..',
  '.kbbbbbbbbbbkk..',
  '.kbbBbbbbBbkrrk.',
  '.kbbbbbbbbbkrlk.',
  '..kkkkkkkkkkkk..',
  '...kkkkkkkkkkk..',
  '..kbbbbbbbbbkrk.',
  '...kkkkkkkkkkk..',
  '................',
];
const kLogsPalette: Palette = { k, b: rgb(0x7a5230), B: rgb(0x5a3a1e), r: rgb(0xd8b078), l: rgb(0x9a7040) };

const kTrout = [
  '................',
  '................',
  '................',
  '.......kkkk.....',
  '.....kkssssk....',
  'kk..kssssSssk...',
  'ksk.kspspssswk..',
  'kssksssssssskek.',
  'kssksppppppsssk.',
  'ksk.ksssssssskk.',
  'kk...kkssssskk..',
  '.......kkkkk....',
  '................',
  '................',
  '................',
  '................',
];
const kTroutPalette: Palette = { k, s: rgb(0x9aa890), S: rgb(0xc8d0b8), p: rgb(0xd87a8a), w: rgb(0xffffff), e: rgb(0x202020) };

const kTea = [
  '................',
  '.....w..w.......',
  '......w..w......',
  '.....w..w.......',
  '................',
  '...kkkkkkkkkk...',
  '...kttttttttkkk.',
  '...kccccccccck.k',
  '...kccccccccck.k',
  '...kccccccccckk.',
  '...kcccccccck...',
  '....kccccccck...',
  '.....kkkkkkk....',
  '..kkkkkkkkkkkk..',
  '................',
  '................',
];
const kTeaPalette: Palette = { k, w: rgb(0xc8c8c8, 160), t: rgb(0x8a5a20), c: rgb(0xe8dcb8) };

export const kMyShopSprites: SpriteTable = {
  [kMyShopSpriteIds.emberCape]: () => gridSprite(kCape, kCapePalette, 2),
  [kMyShopSpriteIds.wispAura]: () => gridSprite(kAura, kAuraPalette, 2),
  [kMyShopSpriteIds.wayfarerBoots]: () => gridSprite(kBoots, kBootsPalette, 2),
  [kMyShopSpriteIds.pineLogs]: () => gridSprite(kLogs, kLogsPalette, 2),
  [kMyShopSpriteIds.rawTrout]: () => gridSprite(kTrout, kTroutPalette, 2),
  [kMyShopSpriteIds.moorTea]: () => gridSprite(kTea, kTeaPalette, 2),
};
