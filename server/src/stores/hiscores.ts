// The hiscores: rankings of the sample world's players and Group Iron groups by board and
// filters, a page at a time, and each player's and group's full record.
import {
  type HsGroup,
  type HsPlayer,
  type HsSkill,
  type HsWorld,
  kHsBosses,
  kHsClueTiers,
  kHsGameModes,
  kHsSkills,
  kHsXpModes,
} from './hiscoresSample.js';

export const kHsPageSize = 25;
/** A skill counts on its board from this level on (or with any prestige). */
export const kRankedFromLevel = 15;

export type Board =
  | { kind: 'overall' }
  | { kind: 'skill'; id: string }
  | { kind: 'boss'; name: string }
  | { kind: 'clue'; tier: string };

/** A player board's identifier, or null when it names no board of this server. */
export function parseBoard(text: string): Board | null {
  if (text === 'overall') return { kind: 'overall' };
  const colon = text.indexOf(':');
  if (colon < 0) return null;
  const [kind, rest] = [text.slice(0, colon), text.slice(colon + 1)];
  if (kind === 'skill' && kHsSkills.some((s) => s.id === rest)) return { kind: 'skill', id: rest };
  if (kind === 'boss' && kHsBosses.includes(rest)) return { kind: 'boss', name: rest };
  if (kind === 'clue' && (rest === 'all' || kHsClueTiers.includes(rest))) return { kind: 'clue', tier: rest };
  return null;
}

export interface Standing {
  prestiges: number;
  level: number;
  xp: number;
}

const sum = (values: Standing[]): Standing =>
  values.reduce((a, b) => ({ prestiges: a.prestiges + b.prestiges, level: a.level + b.level, xp: a.xp + b.xp }), { prestiges: 0, level: 0, xp: 0 });

const byStanding = (a: Standing, b: Standing) => b.prestiges - a.prestiges || b.level - a.level || b.xp - a.xp;
const key = (name: string) => name.trim().toLowerCase();

export function overallOf(p: HsPlayer): Standing {
  return sum(Object.values(p.skills));
}

function skillRanked(s: HsSkill): boolean {
  return s.level >= kRankedFromLevel || s.prestiges > 0;
}

export function clueCount(p: HsPlayer, tier: string): number {
  return tier === 'all' ? Object.values(p.clues).reduce((a, b) => a + b, 0) : (p.clues[tier] ?? 0);
}

interface Ranked<T> {
  item: T;
  rank: number;
}

function rankAll<T>(items: T[], compare: (a: T, b: T) => number, name: (t: T) => string): Ranked<T>[] {
  return [...items].sort((a, b) => compare(a, b) || name(a).localeCompare(name(b))).map((item, i) => ({ item, rank: i + 1 }));
}

export interface BoardFilters {
  gameMode: number | null;
  xpMode: number | null;
  group: string | null;
}

export interface PageOf<T> {
  board: string;
  total: number;
  page: number;
  page_size: number;
  rows: T[];
}

export class Hiscores {
  private readonly players: HsPlayer[];
  private readonly groupsList: HsGroup[];
  private readonly byName = new Map<string, HsPlayer>();
  private readonly groupByName = new Map<string, HsGroup>();

  constructor(world: HsWorld) {
    this.players = world.players;
    this.groupsList = world.groups;
    for (const p of this.players) this.byName.set(key(p.name), p);
    for (const g of this.groupsList) this.groupByName.set(key(g.name), g);
  }

  findPlayer(name: string): HsPlayer | undefined {
    return this.byName.get(key(name));
  }

  findGroup(name: string): HsGroup | undefined {
    return this.groupByName.get(key(name));
  }

  /** The players on a board, ranked, after the filters. */
  ranked(board: Board, filters: BoardFilters = { gameMode: null, xpMode: null, group: null }): Ranked<HsPlayer>[] {
    const chosen = this.players.filter(
      (p) =>
        (filters.gameMode === null || p.game_mode === filters.gameMode) &&
        (filters.xpMode === null || p.xp_mode === filters.xpMode) &&
        (filters.group === null || (p.group !== null && key(p.group) === key(filters.group))),
    );
    const name = (p: HsPlayer) => p.name;
    switch (board.kind) {
      case 'overall':
        return rankAll(chosen, (a, b) => byStanding(overallOf(a), overallOf(b)), name);
      case 'skill':
        return rankAll(chosen.filter((p) => skillRanked(p.skills[board.id])), (a, b) => byStanding(a.skills[board.id], b.skills[board.id]), name);
      case 'boss':
        return rankAll(chosen.filter((p) => (p.bosses[board.name] ?? 0) > 0), (a, b) => b.bosses[board.name] - a.bosses[board.name], name);
      case 'clue':
        return rankAll(chosen.filter((p) => clueCount(p, board.tier) > 0), (a, b) => clueCount(b, board.tier) - clueCount(a, board.tier), name);
    }
  }

  private rankOn(board: Board, player: HsPlayer): number {
    return this.ranked(board).find((r) => r.item === player)?.rank ?? 0;
  }

  /** A group's standing on "overall" or a skill: the sums over its members. */
  private groupStanding(group: HsGroup, skill: string | null): Standing {
    const members = group.members.map((n) => this.findPlayer(n)!);
    return sum(members.map((m) => (skill === null ? overallOf(m) : m.skills[skill])));
  }

  /** Groups of one kind, ranked; a group needs two members to be ranked. */
  rankedGroups(hardcore: boolean, skill: string | null): Ranked<HsGroup>[] {
    const chosen = this.groupsList.filter((g) => g.hardcore === hardcore && g.members.length >= 2);
    return rankAll(chosen, (a, b) => byStanding(this.groupStanding(a, skill), this.groupStanding(b, skill)), (g) => g.name);
  }

  private groupRank(group: HsGroup, skill: string | null = null): number {
    return this.rankedGroups(group.hardcore, skill).find((r) => r.item === group)?.rank ?? 0;
  }

  private badges(p: HsPlayer) {
    return { name: p.name, game_mode: p.game_mode, xp_mode: p.xp_mode, staff: p.staff };
  }

  board(text: string, board: Board, page: number, filters: BoardFilters): PageOf<Record<string, unknown>> {
    const all = this.ranked(board, filters);
    const rows = all.slice(page * kHsPageSize, (page + 1) * kHsPageSize).map(({ item: p, rank }) => {
      const group = p.group === null ? undefined : this.findGroup(p.group);
      const levels = board.kind === 'overall' ? overallOf(p) : board.kind === 'skill' ? p.skills[board.id] : null;
      const score = board.kind === 'boss' ? p.bosses[board.name] : board.kind === 'clue' ? clueCount(p, board.tier) : null;
      return {
        rank,
        ...this.badges(p),
        group: group?.name ?? null,
        group_rank: group ? this.groupRank(group) : 0,
        prestiges: levels?.prestiges ?? null,
        level: levels?.level ?? null,
        xp: levels?.xp ?? null,
        score,
      };
    });
    return { board: text, total: all.length, page, page_size: kHsPageSize, rows };
  }

  groups(text: string, skill: string | null, hardcore: boolean, page: number): PageOf<Record<string, unknown>> {
    const all = this.rankedGroups(hardcore, skill);
    const rows = all.slice(page * kHsPageSize, (page + 1) * kHsPageSize).map(({ item: g, rank }) => ({
      rank,
      name: g.name,
      members: g.members.length,
      member_list: g.members.map((n) => this.badges(this.findPlayer(n)!)),
      hardcore: g.hardcore,
      lives: g.lives,
      ...this.groupStanding(g, skill),
    }));
    return { board: text, total: all.length, page, page_size: kHsPageSize, rows };
  }

  player(p: HsPlayer) {
    const group = p.group === null ? undefined : this.findGroup(p.group);
    return {
      ...this.badges(p),
      group: group?.name ?? null,
      group_rank: group ? this.groupRank(group) : 0,
      overall: { rank: this.rankOn({ kind: 'overall' }, p), ...overallOf(p) },
      skills: kHsSkills.map((s) => ({ id: s.id, name: s.name, rank: this.rankOn({ kind: 'skill', id: s.id }, p), ...p.skills[s.id] })),
      bosses: kHsBosses.filter((b) => (p.bosses[b] ?? 0) > 0).map((b) => ({ name: b, rank: this.rankOn({ kind: 'boss', name: b }, p), kills: p.bosses[b] })),
      clues: ['all', ...kHsClueTiers].map((tier) => ({ tier, rank: this.rankOn({ kind: 'clue', tier }, p), count: clueCount(p, tier) })),
    };
  }

  activity(p: HsPlayer, now: number) {
    return { name: p.name, now, rows: p.activity.map((row) => ({ ...row })) };
  }

  group(g: HsGroup) {
    const overall = this.overallRanks();
    return {
      name: g.name,
      groups: this.rankedGroups(g.hardcore, null).length,
      hardcore: g.hardcore,
      lives: g.lives,
      overall: { rank: this.groupRank(g), ...this.groupStanding(g, null) },
      members: g.members.map((n) => {
        const m = this.findPlayer(n)!;
        return { ...this.badges(m), rank: overall.get(m) ?? 0, ...overallOf(m) };
      }),
      skills: kHsSkills.map((s) => ({ id: s.id, name: s.name, rank: this.groupRank(g, s.id), ...this.groupStanding(g, s.id) })),
    };
  }

  private overallRanks(): Map<HsPlayer, number> {
    return new Map(this.ranked({ kind: 'overall' }).map((r) => [r.item, r.rank]));
  }

  meta(icons: { overall: string; skills: Record<string, string>; bosses: Record<string, string>; names: Record<string, Record<string, string>> }) {
    return {
      skills: kHsSkills.map((s) => ({ id: s.id, name: s.name, icon: icons.skills[s.id] ?? null })),
      overall_icon: icons.overall,
      bosses: [...kHsBosses],
      boss_icons: icons.bosses,
      name_icons: icons.names,
      clues: [...kHsClueTiers],
      game_modes: kHsGameModes.map((m) => ({ ...m })),
      xp_modes: kHsXpModes.map((m) => ({ ...m })),
    };
  }
}
