import { describe, expect, it } from "vitest";
import { boardPath, groupsPath, namePath, readActivity, readGroupRow, readMeta, readPlayer, readPlayerRow } from "./hiscoresCalls";

describe("hiscores requests", () => {
  const base = { board: "overall", page: 0, gameMode: -1, xpMode: -1, group: null };
  it.each([
    ["every mode, no group", base, "board=overall&page=0"],
    ["game mode 0 is sent", { ...base, gameMode: 0 }, "board=overall&page=0&game_mode=0"],
    ["experience mode alone", { ...base, xpMode: 3 }, "board=overall&page=0&xp_mode=3"],
    ["both modes in order", { ...base, gameMode: 4, xpMode: 1, page: 2 }, "board=overall&page=2&game_mode=4&xp_mode=1"],
    ["a group filter, encoded", { ...base, gameMode: 4, group: "Salt & Sisters" }, "board=overall&page=0&game_mode=4&group=Salt%20%26%20Sisters"],
    ["an empty group is no filter", { ...base, group: "" }, "board=overall&page=0"],
    ["a boss board, encoded", { ...base, board: "boss:Ice Wyrm" }, "board=boss%3AIce%20Wyrm&page=0"],
  ])("board: %s", (_name, q, query) => {
    expect(boardPath(q)).toBe(`/launcher/hiscores/board?${query}`);
  });

  it.each([
    [{ board: "overall", page: 0, hardcore: false }, "board=overall&page=0"],
    [{ board: "skill:mining", page: 3, hardcore: true }, "board=skill%3Amining&page=3&hardcore=1"],
  ])("groups %o", (q, query) => {
    expect(groupsPath(q)).toBe(`/launcher/hiscores/groups?${query}`);
  });

  it("names are trimmed and encoded", () => {
    expect(namePath("player", "  Wren na ")).toBe("/launcher/hiscores/player?name=Wren%20na");
    expect(namePath("activity", "a/b?c")).toBe("/launcher/hiscores/activity?name=a%2Fb%3Fc");
    expect(namePath("group", "Thin Ice")).toBe("/launcher/hiscores/group?name=Thin%20Ice");
  });
});

describe("hiscores answers with missing values", () => {
  it("a meta without icons or lists still reads", () => {
    const meta = readMeta({ skills: [{ id: "mining", name: "Mining" }, { name: "no id" }], bosses: ["Ice Wyrm", 3], name_icons: { staff: { 1: "423-0", 2: 7 } } });
    expect(meta.skills).toEqual([{ id: "mining", name: "Mining", icon: null }]);
    expect(meta.bosses).toEqual(["Ice Wyrm"]);
    expect(meta.name_icons).toEqual({ staff: { 1: "423-0" }, game_mode: {}, xp_mode: {} });
    expect([meta.clues, meta.game_modes, meta.xp_modes, meta.overall_icon]).toEqual([[], [], [], null]);
  });

  it("rows keep unknown numbers as null and badges as 0", () => {
    expect(readPlayerRow({ name: "Fen", rank: 4, group: "", score: 12 })).toEqual({
      name: "Fen",
      game_mode: 0,
      xp_mode: 0,
      staff: 0,
      rank: 4,
      group: null,
      group_rank: null,
      prestiges: null,
      level: null,
      xp: null,
      score: 12,
    });
    const group = readGroupRow({ name: "Mudlarks", member_list: [{ name: "A" }, { name: "B", game_mode: 4 }], hardcore: true });
    expect([group.members, group.lives, group.member_list[1]!.game_mode]).toEqual([2, 0, 4]);
  });

  it("a record without skills, bosses or a clock", () => {
    const record = readPlayer({ name: "Fen", overall: { rank: 0 }, skills: [{ id: "mining" }] });
    expect(record.overall).toEqual({ rank: 0, level: null, xp: null, prestiges: null });
    expect(record.skills).toEqual([{ id: "mining", name: "", rank: null, level: null, xp: null, prestiges: null }]);
    expect([record.bosses, record.clues]).toEqual([[], []]);
    expect(readActivity({ rows: [{ text: "Found a rune.", item_id: 563 }] })).toEqual({
      name: "",
      now: 0,
      rows: [{ ts: 0, kind: "", text: "Found a rune.", item_id: 563, npc_id: null }],
    });
  });
});
