// The hiscores' sample world: skills, bosses, clue tiers, game and experience modes, and
// the players, groups and activity logs generated from a fixed seed, so every start of
// the demo server shows the same rankings.
import { itemById } from '../items.js';

export interface HsSkillDef {
  id: string;
  name: string;
}

export const kHsSkills: readonly HsSkillDef[] = [
  { id: 'attack', name: 'Attack' },
  { id: 'strength', name: 'Strength' },
  { id: 'defence', name: 'Defence' },
  { id: 'ranged', name: 'Ranged' },
  { id: 'prayer', name: 'Prayer' },
  { id: 'magic', name: 'Magic' },
  { id: 'hitpoints', name: 'Hitpoints' },
  { id: 'mining', name: 'Mining' },
  { id: 'smithing', name: 'Smithing' },
  { id: 'fishing', name: 'Fishing' },
  { id: 'cooking', name: 'Cooking' },
  { id: 'woodcutting', name: 'Woodcutting' },
  { id: 'fletching', name: 'Fletching' },
  { id: 'herblore', name: 'Herblore' },
  { id: 'thieving', name: 'Thieving' },
];

export const kHsBosses: readonly string[] = ['Ice Wyrm', 'Bog Matriarch', 'Hollow King', 'Saltmarsh Leviathan', 'Ember Colossus'];
export const kHsClueTiers: readonly string[] = ['easy', 'medium', 'hard', 'elite', 'master'];

export const kGroupIron = 4;
export const kHardcoreGroupIron = 6;

export const kHsGameModes = [
  { id: 0, name: 'Regular' },
  { id: 1, name: 'Ironborn' },
  { id: 2, name: 'Hardcore Ironborn' },
  { id: 3, name: 'Lone Ironborn' },
  { id: kGroupIron, name: 'Group Iron' },
  { id: 5, name: 'Seasonal' },
  { id: kHardcoreGroupIron, name: 'Hardcore Group Iron' },
] as const;

export const kHsXpModes = [
  { id: 0, name: 'Standard' },
  { id: 1, name: 'Forged' },
  { id: 2, name: 'Realm' },
  { id: 3, name: 'Frostbound' },
] as const;

export const kMaxLevel = 99;

/** Experience at the start of a level: our own curve, 0 at level 1, about 4.3 million at 99. */
export function xpAtLevel(level: number): number {
  return Math.floor(45 * (level - 1) ** 2.5);
}

export interface HsSkill {
  prestiges: number;
  level: number;
  xp: number;
}

export type HsKind = 'level' | 'drop' | 'boss' | 'clue' | 'prestige';

export interface HsActivity {
  ts: number;
  kind: HsKind;
  text: string;
  item_id: number | null;
  npc_id: number | null;
}

export interface HsPlayer {
  name: string;
  className: string;
  game_mode: number;
  xp_mode: number;
  staff: number; // 0 none, 1 moderator, 2 administrator
  group: string | null;
  skills: Record<string, HsSkill>;
  bosses: Record<string, number>;
  clues: Record<string, number>;
  activity: HsActivity[];
}

export interface HsGroup {
  name: string;
  hardcore: boolean;
  lives: number;
  members: string[];
}

/** Items the activity logs name: drops and finds from the world's item catalogue. */
const kLogItemIds = [4151, 4153, 1301, 4587, 1319, 1303, 2550, 1712, 1631, 1615, 4402, 4160, 4603, 2434, 453];
export const kHsItems: readonly { id: number; name: string }[] = kLogItemIds.map((id) => ({ id, name: itemById(id)?.name ?? `Item ${id}` }));

/** The classes the demo world's characters train as; the podium dresses players by theirs. */
const kHsClasses = ['Ranger', 'Warden', 'Hexbinder', 'Alchemist', 'Bladesworn', 'Tidecaller'];

const kBossNpcs: Readonly<Record<string, number>> = {
  'Ice Wyrm': 9101,
  'Bog Matriarch': 9102,
  'Hollow King': 9103,
  'Saltmarsh Leviathan': 9104,
  'Ember Colossus': 9105,
};

// A small seeded generator (mulberry32): the same world on every start.
function seeded(seed: number) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    next,
    int: (lo: number, hi: number) => lo + Math.floor(next() * (hi - lo + 1)),
    pick: <T>(list: readonly T[]): T => list[Math.floor(next() * list.length)],
  };
}

type Rng = ReturnType<typeof seeded>;

const kFirst = ['Ash', 'Bram', 'Cinder', 'Dun', 'Ember', 'Fen', 'Gale', 'Hollow', 'Juni', 'Kest', 'Loam', 'Moss', 'Nettle', 'Oak', 'Pike', 'Quill', 'Rime', 'Sedge', 'Thorn', 'Umber', 'Vale', 'Wisp', 'Yarrow', 'Briar'];
const kLast = ['wick', 'mere', 'fall', 'shade', 'crest', 'ling', 'ford', 'wyn', 'holt', 'brook', 'moor', 'thorn'];

// Named groups and who is in them; members are drawn from the generated players.
const kGroups: readonly { name: string; hardcore: boolean; size: number; lives: number }[] = [
  { name: 'Mudlarks', hardcore: false, size: 4, lives: 0 },
  { name: 'Lanternfolk', hardcore: false, size: 3, lives: 0 },
  { name: 'Ferrywardens', hardcore: false, size: 5, lives: 0 },
  { name: 'Salt Sisters', hardcore: false, size: 2, lives: 0 },
  { name: 'Bramble Pact', hardcore: false, size: 3, lives: 0 },
  { name: 'Fresh Tracks', hardcore: false, size: 1, lives: 0 },
  { name: 'Last Candle', hardcore: true, size: 3, lives: 2 },
  { name: 'Thin Ice', hardcore: true, size: 4, lives: 1 },
  { name: 'Rimeguard', hardcore: true, size: 2, lives: 3 },
];

function skillsFor(rng: Rng, power: number, prestige: boolean): Record<string, HsSkill> {
  const skills: Record<string, HsSkill> = {};
  for (const { id } of kHsSkills) {
    let level = Math.round(power * kMaxLevel * (0.55 + rng.next() * 0.55));
    level = Math.min(kMaxLevel, Math.max(id === 'hitpoints' ? 10 : 1, level));
    let prestiges = 0;
    if (prestige && rng.next() < 0.35) {
      prestiges = rng.int(1, 3);
      level = rng.int(1, kMaxLevel);
    }
    const span = level < kMaxLevel ? xpAtLevel(level + 1) - xpAtLevel(level) : xpAtLevel(kMaxLevel) / 4;
    skills[id] = { prestiges, level, xp: xpAtLevel(level) + Math.floor(rng.next() * span) };
  }
  return skills;
}

function activityFor(rng: Rng, player: HsPlayer, now: number, least: number): HsActivity[] {
  const rows: HsActivity[] = [];
  const killed = kHsBosses.filter((b) => (player.bosses[b] ?? 0) > 0);
  const solved = kHsClueTiers.filter((t) => (player.clues[t] ?? 0) > 0);
  const count = rng.int(least, 12);
  const dayMs = 24 * 60 * 60 * 1000;
  // Spread from a few seconds ago to about two months back, newest first.
  const ages = Array.from({ length: count }, (_, i) => Math.floor((i === 0 ? rng.next() * 90_000 : rng.next() * 62 * dayMs) + i * 1000)).sort((a, b) => a - b);
  for (const age of ages) {
    const ts = now - age;
    const roll = rng.next();
    if (roll < 0.3 || (roll >= 0.6 && roll < 0.8 && killed.length === 0) || (roll >= 0.8 && roll < 0.95 && solved.length === 0)) {
      const skill = rng.pick(kHsSkills);
      rows.push({ ts, kind: 'level', text: `Reached level ${player.skills[skill.id].level} ${skill.name}.`, item_id: null, npc_id: null });
    } else if (roll < 0.6) {
      const item = rng.pick(kHsItems);
      const boss = killed.length > 0 ? rng.pick(killed) : null;
      const text = boss ? `Received a drop from the ${boss}: ${item.name}.` : `Found a ${item.name} in a supply crate.`;
      rows.push({ ts, kind: 'drop', text, item_id: item.id, npc_id: boss ? kBossNpcs[boss] : null });
    } else if (roll < 0.8 && killed.length > 0) {
      const boss = rng.pick(killed);
      rows.push({ ts, kind: 'boss', text: `Defeated the ${boss}.`, item_id: null, npc_id: kBossNpcs[boss] });
    } else if (roll < 0.95 && solved.length > 0) {
      const tier = rng.pick(solved);
      const item = rng.pick(kHsItems);
      rows.push({ ts, kind: 'clue', text: `Completed a ${tier} clue scroll and found a ${item.name}.`, item_id: item.id, npc_id: null });
    } else {
      const skill = rng.pick(kHsSkills);
      rows.push({ ts, kind: 'prestige', text: `Prestiged ${skill.name}.`, item_id: null, npc_id: null });
    }
  }
  return rows;
}

export interface HsWorld {
  players: HsPlayer[];
  groups: HsGroup[];
}

/** The generated hiscores: 72 players, their groups, kills, clues and logs, as of `now`. */
export function sampleHiscores(now: number, count = 72): HsWorld {
  const rng = seeded(0x5eed_0a11);
  const names = new Set<string>(['Wrenna', 'Thistlewick']);
  while (names.size < count) names.add(`${rng.pick(kFirst)}${rng.pick(kLast)}`);
  const groupSeats = kGroups.reduce((n, g) => n + g.size, 0);
  const players: HsPlayer[] = [...names].map((name, index) => {
    // The first seats go to the groups; the sample account's characters stay solo.
    const inGroup = index >= 2 && index < 2 + groupSeats;
    const mode = inGroup ? 0 : rng.pick([0, 0, 0, 0, 1, 1, 2, 3, 5]);
    const power = index === 0 ? 0.86 : index === 1 ? 0.3 : 0.12 + rng.next() * 0.88;
    const player: HsPlayer = {
      name,
      className: index === 0 ? 'Ranger' : index === 1 ? 'Alchemist' : rng.pick(kHsClasses),
      game_mode: mode,
      xp_mode: rng.pick([0, 0, 0, 1, 2, 3, 3]),
      staff: index === 0 ? 0 : rng.next() < 0.06 ? rng.int(1, 2) : 0,
      group: null,
      skills: skillsFor(rng, power, rng.next() < 0.18),
      bosses: {},
      clues: {},
      activity: [],
    };
    for (const boss of kHsBosses) if (rng.next() < power * 0.8) player.bosses[boss] = rng.int(1, Math.round(400 * power));
    for (const tier of kHsClueTiers) if (rng.next() < power) player.clues[tier] = rng.int(1, Math.round(120 * power));
    return player;
  });
  let seat = 2;
  const groups: HsGroup[] = kGroups.map((g) => {
    const members = players.slice(seat, seat + g.size);
    seat += g.size;
    for (const m of members) {
      m.group = g.name;
      m.game_mode = g.hardcore ? kHardcoreGroupIron : kGroupIron;
    }
    return { name: g.name, hardcore: g.hardcore, lives: g.lives, members: members.map((m) => m.name) };
  });
  // The sample account's characters always have a log to show.
  players.forEach((p, index) => (p.activity = activityFor(rng, p, now, index < 2 ? 8 : 0)));
  return { players, groups };
}
