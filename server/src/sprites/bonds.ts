// The bond's sprite: a folded green certificate with a gold seal and a dollar mark.
import { gridSprite, rgb } from './grid.js';
import type { SpriteTable } from './table.js';

export const kBondSprite = '2310';

const kBond = [
  '..................',
  '.kkkkkkkkkkkkkkkk.',
  '.kGGGGGGGGGGGGGGk.',
  '.kGggggggggggggGk.',
  '.kGgwwwwwwwggyygGk',
  '.kGgggggggggyYYygk',
  '.kGgww.$$.wgyYYygk',
  '.kGggg$gg$ggyyyggk',
  '.kGggg$$$gggggggGk',
  '.kGggggg$$gggwwgGk',
  '.kGggg$gg$gggggGk.',
  '.kGgww.$$.wggwwgGk',
  '.kGggggggggggggGk.',
  '.kGGGGGGGGGGGGGGk.',
  '.kkkkkkkkkkkkkkkk.',
  '..................',
];

const kPalette = {
  k: rgb(0x0d1a0d),
  G: rgb(0x2f6b2a),
  g: rgb(0x4f9a45),
  w: rgb(0xc8e8b0),
  $: rgb(0xffffff),
  y: rgb(0xb8860b),
  Y: rgb(0xffd040),
};

export const kBondSprites: SpriteTable = {
  [kBondSprite]: () => gridSprite(kBond, kPalette, 2),
};
