import { describe, expect, it } from "vitest";
import type { HiscoresMeta, PlayerRow } from "../../api/hiscoresCalls";
import {
  boardTitle,
  chooseBoard,
  filterToGroup,
  groupFamilyBoards,
  groupsOffered,
  inGroupsMode,
  kFirstChoice,
  listRequest,
  pageCount,
  pagerText,
  podiumRows,
  scoreHeading,
  setGameMode,
  setGroupsMode,
  setPage,
  showEveryone,
  sideSelected,
  type BoardChoice,
} from "./boardRules";

const choice = (c: Partial<BoardChoice>): BoardChoice => ({ ...kFirstChoice, ...c });

describe("which call a board asks", () => {
  it.each<[string, Partial<BoardChoice>, ReturnType<typeof listRequest>]>([
    ["a players board with its filters", { board: "skill:mining", gameMode: 2, xpMode: 3, page: 1, group: null }, { call: "board", query: { board: "skill:mining", page: 1, gameMode: 2, xpMode: 3, group: null } }],
    ["every mode", {}, { call: "board", query: { board: "overall", page: 0, gameMode: -1, xpMode: -1, group: null } }],
    ["a group board", { board: "group:overall", page: 2 }, { call: "groups", query: { board: "overall", page: 2, hardcore: false } }],
    ["a hardcore group skill board", { board: "hcgroup:skill:fishing" }, { call: "groups", query: { board: "skill:fishing", page: 0, hardcore: true } }],
    ["groups of Group Iron", { gameMode: 4, groupsMode: true }, { call: "groups", query: { board: "overall", page: 0, hardcore: false } }],
    ["groups of hardcore Group Iron", { board: "skill:attack", gameMode: 6, groupsMode: true }, { call: "groups", query: { board: "skill:attack", page: 0, hardcore: true } }],
    ["groups chosen, then a mode without groups", { gameMode: 1, groupsMode: true }, { call: "board", query: { board: "overall", page: 0, gameMode: 1, xpMode: -1, group: null } }],
    ["groups chosen on a boss board", { board: "boss:Ice Wyrm", gameMode: 4, groupsMode: true }, { call: "board", query: { board: "boss:Ice Wyrm", page: 0, gameMode: 4, xpMode: -1, group: null } }],
    ["a group's members", { gameMode: 4, group: "Mudlarks" }, { call: "board", query: { board: "overall", page: 0, gameMode: 4, xpMode: -1, group: "Mudlarks" } }],
  ])("%s", (_name, c, want) => {
    expect(listRequest(choice(c))).toEqual(want);
  });
});

describe("the players-or-groups choice", () => {
  it.each<[Partial<BoardChoice>, boolean]>([
    [{ gameMode: 4 }, true],
    [{ gameMode: 6, board: "skill:magic" }, true],
    [{ gameMode: 4, board: "boss:Ice Wyrm" }, false],
    [{ gameMode: 4, board: "clue:all" }, false],
    [{ gameMode: 1 }, false],
    [{ gameMode: -1 }, false],
  ])("%o offered: %s", (c, offered) => {
    expect(groupsOffered(choice(c))).toBe(offered);
  });

  it("choosing groups or players returns to the first page", () => {
    const c = setGroupsMode(choice({ gameMode: 4, page: 3 }), true);
    expect([c.page, inGroupsMode(c)]).toEqual([0, true]);
    expect(setGroupsMode({ ...c, page: 2 }, false).page).toBe(0);
  });

  it("a group clicked in groups mode filters the players board to it", () => {
    const c = filterToGroup(choice({ gameMode: 4, groupsMode: true, page: 1 }), "Mudlarks");
    expect(c).toMatchObject({ group: "Mudlarks", groupsMode: false, page: 0 });
    expect(showEveryone(c)).toMatchObject({ group: null, page: 0 });
  });

  it("changing the game mode clears the group filter; other changes keep it", () => {
    const c = choice({ gameMode: 4, group: "Mudlarks", page: 2 });
    expect(setGameMode(c, 6)).toMatchObject({ gameMode: 6, group: null, page: 0 });
    expect(chooseBoard(c, "skill:mining")).toMatchObject({ board: "skill:mining", group: "Mudlarks", page: 0, gameMode: 4 });
    expect(setPage(c, -1).page).toBe(0);
  });
});

describe("pages", () => {
  it.each([
    [0, 25, 1],
    [1, 25, 1],
    [25, 25, 1],
    [26, 25, 2],
    [51, 25, 3],
    [10, 0, 1],
  ])("%i rows by %i make %i pages", (total, size, count) => {
    expect(pageCount(total, size)).toBe(count);
  });

  it("reads the page from 1", () => {
    expect(pagerText(0, 2)).toBe("Page 1 of 2");
  });
});

describe("the podium", () => {
  const row = (rank: number): PlayerRow => ({ rank, name: `P${rank}`, game_mode: 0, xp_mode: 0, staff: 0, group: null, group_rank: null, prestiges: 0, level: 1, xp: 0, score: null });
  const rows = [1, 2, 3, 4].map(row);
  it("stands ranks 2, 1 and 3 in that order, leaving out missing ones", () => {
    expect(podiumRows(choice({}), rows).map((r) => r.rank)).toEqual([2, 1, 3]);
    expect(podiumRows(choice({}), [row(1), row(3)]).map((r) => r.rank)).toEqual([1, 3]);
  });
  it.each<[string, Partial<BoardChoice>]>([
    ["a later page", { page: 1 }],
    ["a group filter", { gameMode: 4, group: "Mudlarks" }],
    ["groups mode", { gameMode: 4, groupsMode: true }],
    ["a group board", { board: "group:overall" }],
  ])("is not shown on %s", (_name, c) => {
    expect(podiumRows(choice(c), rows)).toEqual([]);
  });
});

describe("board names", () => {
  const meta = { skills: [{ id: "mining", name: "Mining", icon: "3100-8" }] } as HiscoresMeta;
  it.each([
    ["overall", "Overall"],
    ["skill:mining", "Mining"],
    ["skill:diving", "Skill"],
    ["boss:Ice Wyrm", "Ice Wyrm"],
    ["clue:hard", "Clue scrolls (hard)"],
    ["group:overall", "Group Iron groups"],
    ["hcgroup:skill:mining", "Hardcore Group Iron groups"],
  ])("%s is %s", (board, title) => {
    expect(boardTitle(board, meta)).toBe(title);
  });

  it("score boards name their column", () => {
    expect([scoreHeading("boss:Ice Wyrm"), scoreHeading("clue:all"), scoreHeading("overall")]).toEqual(["Kills", "Completed", null]);
  });

  it("a group family switches among its own boards", () => {
    expect(groupFamilyBoards("hcgroup:overall", meta)).toEqual([
      { value: "hcgroup:overall", label: "Overall" },
      { value: "hcgroup:skill:mining", label: "Mining" },
    ]);
    expect(sideSelected("group:skill:mining", "group:overall")).toBe(true);
    expect(sideSelected("hcgroup:skill:mining", "group:overall")).toBe(false);
    expect(sideSelected("skill:mining", "overall")).toBe(false);
  });
});
