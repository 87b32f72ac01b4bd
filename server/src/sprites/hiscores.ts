// The hiscores' sprites: the overall and skill icons (sheet 3100), the bosses (3101), the
// game mode helmets (3102) and the experience mode gems (3103). Staff crowns are the chat's
// (423-0 and 423-1).
import { kHsBosses, kHsSkills } from '../stores/hiscoresSample.js';
import { type Palette, gridSprite, rgb } from './grid.js';
import type { SpriteTable } from './table.js';

const kPalette: Palette = {
  k: rgb(0x1a1208),
  w: rgb(0xeeeeee),
  g: rgb(0xa0a0a0),
  d: rgb(0x5c5c5c),
  b: rgb(0x9a6a32),
  B: rgb(0x5a3a1a),
  r: rgb(0xd02a2a),
  R: rgb(0x7a1010),
  y: rgb(0xffd040),
  o: rgb(0xff981f),
  G: rgb(0x3aa83a),
  l: rgb(0xa8d8ff),
  u: rgb(0x3a5ad8),
  s: rgb(0xe0a878),
};

// Twelve by twelve, drawn at twice the size.
const kSkillGrids: Record<string, readonly string[]> = {
  overall: ['............', '.k...kk...k.', 'kyk.kyyk.kyk', 'kyykyyyykyyk', 'kyyyyyyyyyyk', 'kyyyyyyyyyyk', 'kyorryyrroyk', 'kyyyyyyyyyyk', 'kkkkkkkkkkkk', '............', '............', '............'],
  attack: ['..........kk', '.........kwk', '........kwk.', '.......kwk..', '......kwk...', '..k..kwk....', '..kkkwk.....', '...kbk......', '..kbkk......', '.kbk.kk.....', 'kyk.........', 'kk..........'],
  strength: ['............', '...kkkkkk...', '..ksssssk...', '..ksksksk...', '..ksksksk...', '.kksssssk...', 'ksskssssk...', 'ksssssssk...', '.kssssskk...', '..ksssssk...', '..krrrrrk...', '..kkkkkkk...'],
  defence: ['..kkkkkkkk..', '.kgggggggdk.', '.kguuuuuudk.', '.kguuyyuudk.', '.kguyyyyudk.', '.kguuyyuudk.', '.kguuyyuudk.', '..kguuuudk..', '..kgguuddk..', '...kgguddk..', '....kgddk...', '.....kkk....'],
  ranged: ['...kk.......', '..kbBk......', '..kbk.k.....', '.kbk...k....', '.kbk....k...', '.kbkwwwwwkk.', '.kbk....k...', '.kbk...k....', '..kbk.k.....', '..kbBk......', '...kk.......', '............'],
  prayer: ['.....kk.....', '.....yy.....', '....kyyk....', 'kkkkkyykkkkk', 'kyyyyyyyyyyk', '.kyyyyyyyyk.', '..kyyyyyyk..', '..kyyyyyyk..', '.kyyykkyyyk.', '.kyyk..kyyk.', 'kyyk....kyyk', 'kkk......kkk'],
  magic: ['......kk....', '.....kuuk...', '....kuuuk...', '....kuyuk...', '...kuuuuuk..', '...kuuuyuk..', '..kuuyuuuuk.', '..kuuuuuuuk.', 'kkkkkkkkkkkk', 'kuuuuuuuuuuk', 'kkkkkkkkkkkk', '............'],
  hitpoints: ['............', '.kkk...kkk..', 'kRrrk.krrrk.', 'krwrrkrrrrk.', 'krrrrrrrrrk.', 'krrrrrrrrrk.', '.krrrrrrrk..', '..krrrrrk...', '...krrrk....', '....krk.....', '.....k......', '............'],
  mining: ['...kkkkkk...', '..kgggggggk.', '.kgkkkkkkgk.', '.kk..kb..kk.', '.....kb.....', '.....kb.....', '.....kb.....', '.....kb.....', '.....kb.....', '.....kb.....', '.....kBk....', '......k.....'],
  smithing: ['............', '............', '.kkkkkkkkk..', 'kdggggggggk.', '.kkdgggggk..', '...kdgggk...', '...kdgggk...', '..kddggggk..', '.kddddddgk..', '.kkkkkkkkkk.', '............', '............'],
  fishing: ['............', '............', '...kkkk.....', '..klllk..kk.', '.kllllllkllk', 'kwkllllllllk', 'kllllllllllk', '.kllllllkllk', '..klllk..kk.', '...kkkk.....', '............', '............'],
  cooking: ['....w..w....', '.....w..w...', '............', 'kkkkkkkkkkkk', 'kgdddddddddk', '.kgggggggdk.', '.kgggggggdk.', '.kgggggggdk.', '..kgggggdk..', '...kkkkkk...', '..ro.or.or..', '...rororo...'],
  woodcutting: ['..kkkk......', '.kggggk.....', 'kgggggk.....', 'kggggkbk....', '.kgkkbk.....', '..k.kbk.....', '....kbk.....', '.....kbk....', '.....kbk....', '......kbk...', '......kbk...', '.......kk...'],
  fletching: ['..........kk', '.........kwk', '........kwk.', '.......kbk..', '......kbk...', '.....kbk....', '....kbk.....', '.r.kbk......', '.rrbk.......', '..rr........', '.rr.r.......', '............'],
  herblore: ['....kkkk....', '....kwwk....', '....kggk....', '....kggk....', '...kgggk....', '..kgGGGgk...', '.kgGGGGGgk..', '.kGGGwGGGk..', '.kGGGGGGGk..', '.kGGGGGGGk..', '..kkkkkkk...', '............'],
  thieving: ['............', '............', '............', 'kkkkkkkkkkkk', 'kddddddddddk', 'kdkkddddkkdk', 'kkwwkddkwwkk', 'kdkkddddkkdk', '.kdddkkdddk.', '..kkk..kkk..', '............', '............'],
};

const kBossGrid = ['.k........k.', 'knk......knk', 'knnk....knnk', '.knmkkkkmnk.', '..kmmmmmmk..', '.kmyymmyymk.', '.kmykmmkymk.', '.kmmmmmmmmk.', '..kmwmmwmk..', '..kmmmmmmk..', '...kwkkwk...', '....kkkk....'];
const kBossColours: readonly [number, number][] = [
  [0x8ad8f0, 0x2a6a8a], // Ice Wyrm
  [0x6a9a3a, 0x2a4a1a], // Bog Matriarch
  [0xb8b0a0, 0x4a3a6a], // Hollow King
  [0x3a7ab8, 0x1a3a5a], // Saltmarsh Leviathan
  [0xff7a1f, 0x7a2a0a], // Ember Colossus
];

// Seven by eight, drawn at twice the size: a helmet per game mode, a gem per experience mode.
const kHelmet = ['..kkk..', '.kmmmk.', 'kmmmmmk', 'kmkkkmk', 'kmmnmmk', 'kmmnmmk', '.kmnmk.', '..kkk..'];
const kHelmetColours: Record<number, [number, number]> = {
  1: [0xa0a0a0, 0x5c5c5c],
  2: [0xd02a2a, 0x7a1010],
  3: [0xeeeeee, 0x9a9a9a],
  4: [0x3aa83a, 0x1a5a1a],
  5: [0xffd040, 0x9a6a10],
  6: [0xd02a2a, 0x3aa83a],
};
const kGem = ['.......', '.kkkkk.', 'kmmwmmk', 'kmmmmnk', '.kmmnk.', '..kmk..', '...k...', '.......'];
const kGemColours: Record<number, [number, number]> = {
  1: [0xc8883e, 0x7a4a1a],
  2: [0xa86ae0, 0x5a2a8a],
  3: [0x00ffff, 0x008a9a],
};

const tinted = (grid: readonly string[], [main, dark]: [number, number]) => () =>
  gridSprite(grid, { ...kPalette, m: rgb(main), n: rgb(dark) }, 2);

export const kHsOverallIcon = '3100-0';
export const kHsSkillIcons: Readonly<Record<string, string>> = Object.fromEntries(kHsSkills.map((s, i) => [s.id, `3100-${i + 1}`]));
export const kHsBossIcons: Readonly<Record<string, string>> = Object.fromEntries(kHsBosses.map((b, i) => [b, `3101-${i}`]));
export const kHsNameIcons = {
  staff: { 1: '423-0', 2: '423-1' },
  game_mode: Object.fromEntries(Object.keys(kHelmetColours).map((id) => [id, `3102-${id}`])),
  xp_mode: Object.fromEntries(Object.keys(kGemColours).map((id) => [id, `3103-${id}`])),
};

function table(): Record<string, () => Buffer> {
  const sprites: Record<string, () => Buffer> = { [kHsOverallIcon]: () => gridSprite(kSkillGrids.overall, kPalette, 2) };
  for (const s of kHsSkills) sprites[kHsSkillIcons[s.id]] = () => gridSprite(kSkillGrids[s.id], kPalette, 2);
  kHsBosses.forEach((b, i) => (sprites[kHsBossIcons[b]] = tinted(kBossGrid, kBossColours[i])));
  for (const [id, colours] of Object.entries(kHelmetColours)) sprites[`3102-${id}`] = tinted(kHelmet, colours);
  for (const [id, colours] of Object.entries(kGemColours)) sprites[`3103-${id}`] = tinted(kGem, colours);
  return sprites;
}

export const kHiscoresSprites: SpriteTable = table();
