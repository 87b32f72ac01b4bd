// Characters in their gear: what each class of the demo world wears, a body look drawn
// from the name (the same name always looks the same), the account's character models and
// the hiscores podium's.
import type { Character } from '../stores/dataFile.js';
import { type BodyLook, dressedBody } from './body.js';
import { encodeModel, type ModelJson } from './format.js';
import { box } from './shapes.js';
import { fromRgb } from './colour.js';

/** Worn item ids per class (see items.ts); a class not named here wears the wayfarer's. */
export const kLoadouts: Readonly<Record<string, readonly number[]>> = {
  Ranger: [1303, 1305, 4200, 1310, 4714, 1712],
  Warden: [1163, 1304, 1309, 1301, 1302, 6570, 4714],
  Hexbinder: [4311, 1307, 4310, 1712, 2550],
  Alchemist: [4602, 4153, 6570, 1310, 4714],
  Bladesworn: [1303, 1304, 1309, 4151, 1201, 1310, 4714],
  Tidecaller: [1319, 1305, 1712, 1306, 4602],
  Wayfarer: [4714],
};

const kSkins = [0xf0c8a0, 0xd8a878, 0xb07850, 0x8a5a38, 0x5a3a24];
const kHair = [0x2a1a10, 0x6a4020, 0xc89040, 0xe8d8a8, 0x8a2a1a, 0x404040];
const kCloth = [0x3a5a8a, 0x6a2a2a, 0x3f6a2a, 0x6a5a3a, 0x4a3a6a, 0x7a6a50, 0x2f5a5a];

function hash(text: string): number {
  let h = 2166136261;
  for (let i = 0; i < text.length; i++) h = Math.imul(h ^ text.charCodeAt(i), 16777619);
  return h >>> 0;
}

/** The body colours of a name. */
export function bodyLookOf(name: string): BodyLook {
  const h = hash(name.toLowerCase());
  return {
    skin: kSkins[h % kSkins.length],
    hair: kHair[(h >>> 4) % kHair.length],
    shirt: kCloth[(h >>> 8) % kCloth.length],
    trousers: kCloth[(h >>> 12) % kCloth.length],
    shoes: 0x3a2414,
  };
}

export function loadoutOf(className: string): readonly number[] {
  return kLoadouts[className] ?? kLoadouts.Wayfarer;
}

/** A character of an account in its gear. */
export function characterModel(character: Pick<Character, 'login_username' | 'stats'>): ModelJson {
  const { mesh, textures } = dressedBody(bodyLookOf(character.login_username), loadoutOf(character.stats.class));
  return encodeModel(mesh, { kind: 'character', textures });
}

export type PodiumRank = 1 | 2 | 3;

const kPodiumColours: Record<PodiumRank, number> = { 1: 0xe0b030, 2: 0xc0c8d0, 3: 0xc07838 };

/**
 * A hiscores podium place: the player (by name and class; gear follows the class, or the
 * item ids given) standing on a plinth in the rank's colour, gold, silver or bronze.
 */
export function podiumModel(rank: PodiumRank, who: { name: string; className?: string; worn?: readonly number[] }): ModelJson {
  const worn = who.worn ?? loadoutOf(who.className ?? 'Wayfarer');
  const { mesh, textures } = dressedBody(bodyLookOf(who.name), worn);
  const colour = kPodiumColours[rank];
  mesh.add(box(96, 18, 70, { sides: { colour: fromRgb(colour, 0.7) }, top: { colour: fromRgb(colour) } }).move(0, 9, 0));
  // The rank in pips along the plinth's front, drawn over it.
  for (let i = 0; i < rank; i++) mesh.add(box(8, 8, 2, { colour: fromRgb(0xfff0c0), priority: 4 }).move((i - (rank - 1) / 2) * 14, 9, -35.5));
  return encodeModel(mesh, { kind: 'podium', textures });
}
