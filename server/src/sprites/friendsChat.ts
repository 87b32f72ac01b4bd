// The friends chat's sprites: the staff crowns (423-0 moderator, 423-1 administrator), the
// launcher mark (423-54), the supporter gems (3104-1 to 3104-4) and the chat's own
// navigation icon (3105, two speech bubbles).
import { type Palette, gridSprite, rgb } from './grid.js';
import type { SpriteTable } from './table.js';

const kCrown = ['.........', 'm...m...m', 'mm.mmm.mm', 'mnmmnmmnm', 'mmmmmmmmm', 'mrmmwmmrm', 'mmmmmmmmm', 'nnnnnnnnn'];

// A small window with a play arrow: reading from the launcher.
const kLauncherMark = [
  'kkkkkkkkkkk',
  'koooooooook',
  'kkkkkkkkkkk',
  'kdddddddddk',
  'kdddwdddddk',
  'kdddwwddddk',
  'kdddwwwdddk',
  'kdddwwddddk',
  'kdddwdddddk',
  'kkkkkkkkkkk',
];

const kGem = ['.......', '..kkk..', '.kmwmk.', 'kmmmmnk', '.kmmnk.', '..kmk..', '...k...'];
const kGemColours: Record<number, [number, number]> = {
  1: [0xc8883e, 0x7a4a1a],
  2: [0xd8d8e0, 0x80808a],
  3: [0xffd040, 0x9a6a10],
  4: [0xb8f0ff, 0x4a8aa8],
};

const kBubbles = [
  '................',
  '.kkkkkkkkk......',
  'kwwwwwwwwwk.....',
  'kwkkwkkwkwk.....',
  'kwwwwwwwwwk.....',
  'kwkkkwkkwwk.....',
  '.kkwwkkkkkkkkk..',
  '..kwkkooooooook.',
  '..kk.kooooooooook',
  '.....kokkokkokkok',
  '.....koooooooook',
  '.....kokkkokkook',
  '......kkkkkkkokk',
  '............kok.',
  '.............kk.',
  '................',
].map((r) => r.slice(0, 16).padEnd(16, '.'));

const base: Palette = { k: rgb(0x1a1208), w: rgb(0xeeeeee), d: rgb(0x3a3a4a), o: rgb(0xff981f), r: rgb(0xd02a2a) };

const crown = (main: number, dark: number) => () => gridSprite(kCrown, { ...base, m: rgb(main), n: rgb(dark) }, 2);

function table(): Record<string, () => Buffer> {
  const sprites: Record<string, () => Buffer> = {
    '423-0': crown(0xd8d8e0, 0x80808a),
    '423-1': crown(0xffd040, 0x9a6a10),
    '423-54': () => gridSprite(kLauncherMark, base),
    '3105': () => gridSprite(kBubbles, base, 2),
  };
  for (const [tier, [main, dark]] of Object.entries(kGemColours)) {
    sprites[`3104-${tier}`] = () => gridSprite(kGem, { ...base, m: rgb(main), n: rgb(dark) }, 2);
  }
  return sprites;
}

export const kFriendsChatSprites: SpriteTable = table();
