// The hiscores board as pure rules: what the board identifiers mean, how each change of
// board, filter or page moves the choice, which call a choice asks, and the pager and
// podium of a page.
import type { BoardQuery, GroupsQuery, HiscoresMeta, PlayerRow } from "../../api/hiscoresCalls";

export const kGroupIron = 4;
export const kHardcoreGroupIron = 6;

export type BoardKind =
  | { kind: "overall" }
  | { kind: "skill"; id: string }
  | { kind: "boss"; name: string }
  | { kind: "clue"; tier: string }
  | { kind: "groups"; hardcore: boolean; rest: string };

export function boardKind(board: string): BoardKind {
  const colon = board.indexOf(":");
  const head = colon < 0 ? board : board.slice(0, colon);
  const rest = colon < 0 ? "" : board.slice(colon + 1);
  switch (head) {
    case "skill":
      return { kind: "skill", id: rest };
    case "boss":
      return { kind: "boss", name: rest };
    case "clue":
      return { kind: "clue", tier: rest };
    case "group":
    case "hcgroup":
      return { kind: "groups", hardcore: head === "hcgroup", rest: rest === "" ? "overall" : rest };
    default:
      return { kind: "overall" };
  }
}

/** What the board view shows: a board, its filters, its page and the players-or-groups choice. */
export interface BoardChoice {
  board: string;
  /** -1 for every mode. */
  gameMode: number;
  xpMode: number;
  page: number;
  /** Groups rather than players, where the choice is offered. */
  groupsMode: boolean;
  /** Only the members of this group. */
  group: string | null;
}

export const kFirstChoice: Readonly<BoardChoice> = Object.freeze({ board: "overall", gameMode: -1, xpMode: -1, page: 0, groupsMode: false, group: null });

const overallOrSkill = (board: string) => board === "overall" || board.startsWith("skill:");

/** Players or groups is offered for Group Iron and hardcore Group Iron on "overall" and the skills. */
export function groupsOffered(c: BoardChoice): boolean {
  return (c.gameMode === kGroupIron || c.gameMode === kHardcoreGroupIron) && overallOrSkill(c.board);
}

export function inGroupsMode(c: BoardChoice): boolean {
  return groupsOffered(c) && c.groupsMode;
}

/** Whether the list is of groups (a group board or the groups choice). */
export function listsGroups(c: BoardChoice): boolean {
  return boardKind(c.board).kind === "groups" || inGroupsMode(c);
}

export type ListRequest = { call: "groups"; query: GroupsQuery } | { call: "board"; query: BoardQuery };

/** The call that loads the list of a choice. */
export function listRequest(c: BoardChoice): ListRequest {
  const kind = boardKind(c.board);
  if (kind.kind === "groups") return { call: "groups", query: { board: kind.rest, page: c.page, hardcore: kind.hardcore } };
  if (inGroupsMode(c)) return { call: "groups", query: { board: c.board, page: c.page, hardcore: c.gameMode === kHardcoreGroupIron } };
  return { call: "board", query: { board: c.board, page: c.page, gameMode: c.gameMode, xpMode: c.xpMode, group: c.group } };
}

/** A board of the side list: from its first page, the modes kept. */
export function chooseBoard(c: BoardChoice, board: string): BoardChoice {
  return { ...c, board, page: 0 };
}

/** Changing the game mode clears the group filter. */
export function setGameMode(c: BoardChoice, gameMode: number): BoardChoice {
  return { ...c, gameMode, page: 0, group: null };
}

export function setXpMode(c: BoardChoice, xpMode: number): BoardChoice {
  return { ...c, xpMode, page: 0 };
}

export function setGroupsMode(c: BoardChoice, groupsMode: boolean): BoardChoice {
  return { ...c, groupsMode, page: 0 };
}

/** A group clicked in groups mode: its members on the players board. */
export function filterToGroup(c: BoardChoice, group: string): BoardChoice {
  return { ...c, group, groupsMode: false, page: 0 };
}

export function showEveryone(c: BoardChoice): BoardChoice {
  return { ...c, group: null, page: 0 };
}

export function setPage(c: BoardChoice, page: number): BoardChoice {
  return { ...c, page: Math.max(0, page) };
}

/** The boards of a group family's drop-down: "Overall" then each skill. */
export function groupFamilyBoards(board: string, meta: HiscoresMeta): { value: string; label: string }[] {
  const head = board.startsWith("hcgroup:") ? "hcgroup:" : "group:";
  return [{ value: `${head}overall`, label: "Overall" }, ...meta.skills.map((s) => ({ value: `${head}skill:${s.id}`, label: s.name }))];
}

/** The total over the page size, rounded up, at least 1. */
export function pageCount(total: number, pageSize: number): number {
  if (!(pageSize > 0)) return 1;
  return Math.max(1, Math.ceil(total / pageSize));
}

export function pagerText(page: number, count: number): string {
  return `Page ${page + 1} of ${count}`;
}

/** The podium: ranks 2, 1 and 3 in that order, on a players board's first page without a group filter. */
export function podiumRows(c: BoardChoice, rows: readonly PlayerRow[]): PlayerRow[] {
  if (listsGroups(c) || c.page !== 0 || c.group !== null) return [];
  return [2, 1, 3].map((rank) => rows.find((r) => r.rank === rank)).filter((r): r is PlayerRow => r !== undefined);
}

export function boardTitle(board: string, meta: HiscoresMeta | null): string {
  const kind = boardKind(board);
  switch (kind.kind) {
    case "overall":
      return "Overall";
    case "skill":
      return meta?.skills.find((s) => s.id === kind.id)?.name || "Skill";
    case "boss":
      return kind.name;
    case "clue":
      return `Clue scrolls (${kind.tier})`;
    case "groups":
      return kind.hardcore ? "Hardcore Group Iron groups" : "Group Iron groups";
  }
}

/** The board's icon where the meta has one. */
export function boardIcon(board: string, meta: HiscoresMeta | null): string | null {
  if (!meta) return null;
  const kind = boardKind(board);
  switch (kind.kind) {
    case "overall":
      return meta.overall_icon;
    case "skill":
      return meta.skills.find((s) => s.id === kind.id)?.icon ?? null;
    case "boss":
      return meta.boss_icons[kind.name] ?? null;
    case "groups":
      return meta.name_icons.game_mode[String(kind.hardcore ? kHardcoreGroupIron : kGroupIron)] ?? null;
    default:
      return null;
  }
}

/** The heading of a score board's column, or null on level boards. */
export function scoreHeading(board: string): "Kills" | "Completed" | null {
  const kind = boardKind(board).kind;
  return kind === "boss" ? "Kills" : kind === "clue" ? "Completed" : null;
}

/** Whether a side-list button is the current board: a group family counts as its "Overall". */
export function sideSelected(current: string, button: string): boolean {
  if (current === button) return true;
  const family = (b: string) => (b.startsWith("hcgroup:") ? "hcgroup:overall" : b.startsWith("group:") ? "group:overall" : b);
  return family(current) === button;
}
