import { describe, expect, it } from "vitest";
import type { Badged, HiscoresMeta } from "../../api/hiscoresCalls";
import { badgeIcons, livesText, modeParts, numberText, prestigeCell, rankText, skillRows, tierLabel, timeSince } from "./recordRules";

const meta: HiscoresMeta = {
  skills: [
    { id: "mining", name: "Mining", icon: "3100-8" },
    { id: "fishing", name: "Fishing", icon: null },
  ],
  overall_icon: "3100-0",
  bosses: [],
  boss_icons: {},
  name_icons: { staff: { 2: "423-1" }, game_mode: { 4: "3102-4" }, xp_mode: { 3: "3103-3" } },
  clues: [],
  game_modes: [
    { id: 0, name: "Regular" },
    { id: 4, name: "Group Iron" },
  ],
  xp_modes: [
    { id: 0, name: "Standard" },
    { id: 1, name: "Forged" },
    { id: 3, name: "Frostbound" },
  ],
};

describe("numbers and ranks", () => {
  it.each([
    [0, "–"],
    [null, "–"],
    [undefined, "–"],
    [1, "1"],
    [12345, "12,345"],
  ])("rank %s reads %s", (rank, text) => {
    expect(rankText(rank)).toBe(text);
  });

  it("prestiges: none muted, some orange", () => {
    expect([prestigeCell(0), prestigeCell(null), prestigeCell(3)]).toEqual([
      { text: "–", colour: "muted" },
      { text: "–", colour: "muted" },
      { text: "3", colour: "orange" },
    ]);
    expect([numberText(null), numberText(1234567)]).toEqual(["–", "1,234,567"]);
  });

  it("lives and tiers", () => {
    expect([livesText(1), livesText(0), livesText(3)]).toEqual(["1 life", "0 lives", "3 lives"]);
    expect([tierLabel("all"), tierLabel("hard")]).toEqual(["All tiers", "Hard"]);
  });
});

describe("modes and badges", () => {
  const who: Badged & { group: string | null; group_rank: number | null } = { name: "Fen", game_mode: 0, xp_mode: 0, staff: 0, group: null, group_rank: null };
  it.each<[string, Partial<typeof who>, unknown[]]>([
    ["regular, standard: only the experience mode", {}, [{ xp: "Standard", colour: null }]],
    ["a game mode other than 0", { game_mode: 4 }, [{ text: "Group Iron · " }, { xp: "Standard", colour: null }]],
    [
      "in a group",
      { game_mode: 4, group: "Mudlarks", group_rank: 3 },
      [{ text: "Group Iron · " }, { group: "Mudlarks", text: "Mudlarks #3" }, { text: " · " }, { xp: "Standard", colour: null }],
    ],
    ["copper", { xp_mode: 1 }, [{ xp: "Forged", colour: "#cd924e" }]],
    ["cyan", { xp_mode: 3 }, [{ xp: "Frostbound", colour: "#0ff" }]],
    ["an unknown experience mode", { xp_mode: 9 }, []],
  ])("%s", (_name, extra, parts) => {
    expect(modeParts({ ...who, ...extra }, meta)).toEqual(parts);
  });

  it("badges only where the meta has an icon", () => {
    expect(badgeIcons({ name: "A", game_mode: 4, xp_mode: 3, staff: 2 }, meta)).toEqual([
      { sprite: "423-1", title: "Administrator" },
      { sprite: "3102-4", title: "Group Iron" },
      { sprite: "3103-3", title: "Frostbound" },
    ]);
    expect(badgeIcons({ name: "A", game_mode: 1, xp_mode: 1, staff: 1 }, meta)).toEqual([]);
    expect(badgeIcons({ name: "A", game_mode: 4, xp_mode: 3, staff: 2 }, null)).toEqual([]);
  });
});

describe("a record's skill table", () => {
  it("puts Overall first and fills names and icons from the meta", () => {
    const rows = skillRows({ rank: 7, level: 990, xp: null, prestiges: 2 }, [{ id: "mining", name: "", rank: 0, level: 12, xp: 900, prestiges: null }], meta);
    expect(rows.map((r) => [r.label, r.icon, r.overall, r.rank, r.xp])).toEqual([
      ["Overall", "3100-0", true, 7, null],
      ["Mining", "3100-8", false, 0, 900],
    ]);
    expect(rankText(rows[1]!.rank)).toBe("–");
  });
});

describe("time since an activity", () => {
  const now = Date.UTC(2026, 11, 14, 12, 0, 0);
  it.each([
    [0, "just now"],
    [59_999, "just now"],
    [60_000, "1m ago"],
    [59 * 60_000 + 59_000, "59m ago"],
    [3_600_000, "1h ago"],
    [23 * 3_600_000 + 3_599_000, "23h ago"],
    [86_400_000, "1d ago"],
    [29 * 86_400_000, "29d ago"],
    [-5_000, "just now"],
  ])("%i ms ago reads %s", (ago, text) => {
    expect(timeSince(now - ago, now)).toBe(text);
  });

  it("30 days or more show the local date", () => {
    const ts = now - 30 * 86_400_000;
    expect(timeSince(ts, now)).toBe(new Date(ts).toLocaleDateString("en-GB", { day: "numeric", month: "short", year: "numeric" }));
  });
});
