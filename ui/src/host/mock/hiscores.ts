// The hiscores as mock mode shows them: thirty made-up players of our own, a few of them
// in Group Iron groups, ranked on the fly for each board and filter.
const kSkills = [
  { id: "attack", name: "Attack" },
  { id: "magic", name: "Magic" },
  { id: "fishing", name: "Fishing" },
  { id: "mining", name: "Mining" },
];
const kBosses = ["Ice Wyrm", "Hollow King"];
const kTiers = ["easy", "hard"];
const kGroups = [
  { name: "Mudlarks", hardcore: false, lives: 0, members: ["Ashwick", "Fenna", "Corvin"] },
  { name: "Thin Ice", hardcore: true, lives: 2, members: ["Rimeholt", "Sedgewyn"] },
];
const kNames = ["Ashwick", "Fenna", "Corvin", "Rimeholt", "Sedgewyn", "Brannoch", "Iskelda", "Quillfeather", "Pitchwick", "Marrow", "Tobin", "Juniper", "Wispling", "Kestrel", "Umberly", "Hollin", "Nettle", "Oakhart", "Pikefern", "Yarrowby", "Galefern", "Dunmore", "Briarly", "Loamsey", "Mossgrave", "Thornby", "Valeric", "Cindra", "Emberly", "Wrenfold"];

const kPageSize = 25;
const kDay = 86_400_000;

interface Player {
  name: string;
  game_mode: number;
  xp_mode: number;
  staff: number;
  group: string | null;
  skills: Record<string, { level: number; xp: number; prestiges: number }>;
  bosses: Record<string, number>;
  clues: Record<string, number>;
}

function players(): Player[] {
  return kNames.map((name, i): Player => {
    const group = kGroups.find((g) => g.members.includes(name)) ?? null;
    const skills = Object.fromEntries(
      kSkills.map((s, k) => {
        const level = Math.max(1, 99 - ((i * 7 + k * 13) % 90));
        return [s.id, { level, xp: level * level * 120 + i, prestiges: i < 3 && k === 0 ? 2 - i : 0 }];
      }),
    );
    return {
      name,
      game_mode: group ? (group.hardcore ? 6 : 4) : [0, 0, 1, 2, 3][i % 5]!,
      xp_mode: [0, 1, 0, 3][i % 4]!,
      staff: i === 9 ? 2 : 0,
      group: group?.name ?? null,
      skills,
      bosses: i % 3 === 0 ? { "Ice Wyrm": 40 - i } : ({} as Record<string, number>),
      clues: i % 2 === 0 ? { easy: 30 - i, hard: i % 4 === 0 ? 12 - Math.floor(i / 3) : 0 } : ({} as Record<string, number>),
    };
  });
}

const sum = (p: Player) => Object.values(p.skills).reduce((a, s) => ({ level: a.level + s.level, xp: a.xp + s.xp, prestiges: a.prestiges + s.prestiges }), { level: 0, xp: 0, prestiges: 0 });
const standing = (p: Player, board: string) => (board.startsWith("skill:") ? p.skills[board.slice(6)] : sum(p));
const byStanding = (a: { level: number; xp: number; prestiges: number }, b: typeof a) => b.prestiges - a.prestiges || b.level - a.level || b.xp - a.xp;

function score(p: Player, board: string): number | null {
  if (board.startsWith("boss:")) return p.bosses[board.slice(5)] ?? 0;
  if (board === "clue:all") return Object.values(p.clues).reduce((a, b) => a + b, 0);
  if (board.startsWith("clue:")) return p.clues[board.slice(5)] ?? 0;
  return null;
}

function ranked(all: Player[], board: string): Player[] {
  if (score(all[0]!, board) !== null) return all.filter((p) => (score(p, board) ?? 0) > 0).sort((a, b) => score(b, board)! - score(a, board)!);
  return [...all].sort((a, b) => byStanding(standing(a, board)!, standing(b, board)!));
}

const pageOf = <T>(board: string, page: number, list: T[]) => ({ board, total: list.length, page, page_size: kPageSize, rows: list.slice(page * kPageSize, (page + 1) * kPageSize) });
const badges = (p: Player) => ({ name: p.name, game_mode: p.game_mode, xp_mode: p.xp_mode, staff: p.staff });
const notFound = (error: string) => ({ mockStatus: 404, error });

export function mockHiscores() {
  const all = players();
  const find = (q: URLSearchParams) => all.find((p) => p.name.toLowerCase() === (q.get("name") ?? "").trim().toLowerCase());
  const groupRank = (name: string | null) => {
    const g = kGroups.find((x) => x.name === name);
    return g ? 1 : 0;
  };
  const rankOn = (p: Player, board: string) => ranked(all, board).indexOf(p) + 1;
  const groupRow = (g: (typeof kGroups)[number], board: string) => {
    const members = g.members.map((n) => all.find((p) => p.name === n)!);
    const total = members.reduce((a, m) => ({ level: a.level + standing(m, board)!.level, xp: a.xp + standing(m, board)!.xp, prestiges: a.prestiges + standing(m, board)!.prestiges }), { level: 0, xp: 0, prestiges: 0 });
    return { rank: 1, name: g.name, members: members.length, member_list: members.map(badges), hardcore: g.hardcore, lives: g.lives, ...total };
  };
  return {
    meta: () => ({
      skills: kSkills.map((s) => ({ ...s, icon: null })),
      overall_icon: null,
      bosses: kBosses,
      boss_icons: {},
      name_icons: { staff: {}, game_mode: {}, xp_mode: {} },
      clues: kTiers,
      game_modes: [
        { id: 0, name: "Regular" },
        { id: 1, name: "Ironborn" },
        { id: 2, name: "Hardcore Ironborn" },
        { id: 3, name: "Lone Ironborn" },
        { id: 4, name: "Group Iron" },
        { id: 6, name: "Hardcore Group Iron" },
      ],
      xp_modes: [
        { id: 0, name: "Standard" },
        { id: 1, name: "Forged" },
        { id: 3, name: "Frostbound" },
      ],
    }),
    board(q: URLSearchParams) {
      const board = q.get("board") ?? "overall";
      const mode = (k: string) => (q.has(k) ? Number(q.get(k)) : -1);
      const chosen = all.filter((p) => (mode("game_mode") < 0 || p.game_mode === mode("game_mode")) && (mode("xp_mode") < 0 || p.xp_mode === mode("xp_mode")) && (!q.get("group") || p.group === q.get("group")));
      const rows = ranked(chosen, board).map((p, i) => ({ rank: i + 1, ...badges(p), group: p.group, group_rank: groupRank(p.group), ...(score(p, board) === null ? standing(p, board) : { prestiges: null, level: null, xp: null }), score: score(p, board) }));
      return pageOf(board, Number(q.get("page") ?? 0), rows);
    },
    groups(q: URLSearchParams) {
      const board = q.get("board") ?? "overall";
      const hardcore = q.get("hardcore") === "1";
      return pageOf(board, Number(q.get("page") ?? 0), kGroups.filter((g) => g.hardcore === hardcore).map((g) => groupRow(g, board)));
    },
    player(q: URLSearchParams) {
      const p = find(q);
      if (!p) return notFound(`Nobody called ${(q.get("name") ?? "").trim()} is on the hiscores.`);
      return {
        ...badges(p),
        group: p.group,
        group_rank: groupRank(p.group),
        overall: { rank: rankOn(p, "overall"), ...sum(p) },
        skills: kSkills.map((s) => ({ ...s, rank: p.skills[s.id]!.level < 15 ? 0 : rankOn(p, `skill:${s.id}`), ...p.skills[s.id] })),
        bosses: Object.entries(p.bosses).map(([name, kills]) => ({ name, rank: rankOn(p, `boss:${name}`), kills })),
        clues: ["all", ...kTiers].map((tier) => ({ tier, rank: (score(p, `clue:${tier}`) ?? 0) > 0 ? rankOn(p, `clue:${tier}`) : 0, count: score(p, `clue:${tier}`) })),
      };
    },
    activity(q: URLSearchParams, now = Date.now()) {
      const p = find(q);
      if (!p) return notFound(`Nobody called ${(q.get("name") ?? "").trim()} is on the hiscores.`);
      return {
        name: p.name,
        now,
        rows: [
          { ts: now - 20_000, kind: "drop", text: "Received a drop from the Ice Wyrm: Frostbrand dagger.", item_id: 4151, npc_id: 9101 },
          { ts: now - 3 * 3_600_000, kind: "level", text: `Reached level ${p.skills["fishing"]!.level} Fishing.`, item_id: null, npc_id: null },
          { ts: now - 12 * kDay, kind: "clue", text: "Completed a hard clue scroll and found a Stormglass shard.", item_id: 1631, npc_id: null },
          { ts: now - 45 * kDay, kind: "boss", text: "Defeated the Hollow King.", item_id: null, npc_id: 9103 },
        ],
      };
    },
    group(q: URLSearchParams) {
      const g = kGroups.find((x) => x.name.toLowerCase() === (q.get("name") ?? "").trim().toLowerCase());
      if (!g) return notFound(`There is no group called ${(q.get("name") ?? "").trim()}.`);
      const members = g.members.map((n) => all.find((p) => p.name === n)!);
      return {
        name: g.name,
        groups: kGroups.filter((x) => x.hardcore === g.hardcore).length,
        hardcore: g.hardcore,
        lives: g.lives,
        overall: { ...groupRow(g, "overall"), rank: 1 },
        members: members.map((m) => ({ ...badges(m), rank: rankOn(m, "overall"), ...sum(m) })),
        skills: kSkills.map((s) => ({ ...s, ...groupRow(g, `skill:${s.id}`), name: s.name })),
      };
    },
  };
}
