// The hiscores' calls of the page API client: the meta, the boards, Group Iron groups,
// a player's record and activity log, and a group's record. Answers are read with a
// default for every member a server leaves out, so the screen never meets undefined.
import type { ApiClient } from "./client";

type Json = Record<string, unknown>;

const obj = (v: unknown): Json => (v && typeof v === "object" && !Array.isArray(v) ? (v as Json) : {});
const list = (v: unknown): Json[] => (Array.isArray(v) ? v.map(obj) : []);
const text = (v: unknown): string => (typeof v === "string" ? v : "");
const numOrNull = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);
const num = (v: unknown): number => numOrNull(v) ?? 0;
const textMap = (v: unknown): Record<string, string> =>
  Object.fromEntries(Object.entries(obj(v)).filter((e): e is [string, string] => typeof e[1] === "string"));

export interface NamedId {
  id: number;
  name: string;
}

export interface HiscoresMeta {
  skills: { id: string; name: string; icon: string | null }[];
  overall_icon: string | null;
  bosses: string[];
  boss_icons: Record<string, string>;
  name_icons: { staff: Record<string, string>; game_mode: Record<string, string>; xp_mode: Record<string, string> };
  clues: string[];
  game_modes: NamedId[];
  xp_modes: NamedId[];
}

/** Who a name belongs to, as badges show it. */
export interface Badged {
  name: string;
  game_mode: number;
  xp_mode: number;
  staff: number;
}

export interface PlayerRow extends Badged {
  rank: number | null;
  group: string | null;
  group_rank: number | null;
  prestiges: number | null;
  level: number | null;
  xp: number | null;
  score: number | null;
}

export interface GroupRow {
  rank: number | null;
  name: string;
  members: number;
  member_list: Badged[];
  hardcore: boolean;
  lives: number;
  prestiges: number | null;
  level: number | null;
  xp: number | null;
}

export interface BoardPage<Row> {
  board: string;
  total: number;
  page: number;
  page_size: number;
  rows: Row[];
}

export interface Standing {
  rank: number | null;
  level: number | null;
  xp: number | null;
  prestiges: number | null;
}

export interface SkillStanding extends Standing {
  id: string;
  name: string;
}

export interface PlayerRecord extends Badged {
  group: string | null;
  group_rank: number | null;
  overall: Standing;
  skills: SkillStanding[];
  bosses: { name: string; rank: number | null; kills: number | null }[];
  clues: { tier: string; rank: number | null; count: number | null }[];
}

export interface ActivityRow {
  ts: number;
  kind: string;
  text: string;
  item_id: number | null;
  npc_id: number | null;
}

export interface ActivityLog {
  name: string;
  now: number;
  rows: ActivityRow[];
}

export interface GroupMember extends Badged {
  rank: number | null;
  prestiges: number | null;
  level: number | null;
  xp: number | null;
}

export interface GroupRecord {
  name: string;
  groups: number;
  hardcore: boolean;
  lives: number;
  overall: Standing;
  members: GroupMember[];
  skills: SkillStanding[];
}

const namedIds = (v: unknown): NamedId[] =>
  list(v)
    .filter((m) => typeof m["id"] === "number")
    .map((m) => ({ id: m["id"] as number, name: text(m["name"]) }));

export function readMeta(answer: Json): HiscoresMeta {
  const icons = obj(answer["name_icons"]);
  return {
    skills: list(answer["skills"])
      .filter((s) => typeof s["id"] === "string" && s["id"] !== "")
      .map((s) => ({ id: s["id"] as string, name: text(s["name"]), icon: text(s["icon"]) || null })),
    overall_icon: text(answer["overall_icon"]) || null,
    bosses: (Array.isArray(answer["bosses"]) ? answer["bosses"] : []).filter((b): b is string => typeof b === "string" && b !== ""),
    boss_icons: textMap(answer["boss_icons"]),
    name_icons: { staff: textMap(icons["staff"]), game_mode: textMap(icons["game_mode"]), xp_mode: textMap(icons["xp_mode"]) },
    clues: (Array.isArray(answer["clues"]) ? answer["clues"] : []).filter((c): c is string => typeof c === "string" && c !== ""),
    game_modes: namedIds(answer["game_modes"]),
    xp_modes: namedIds(answer["xp_modes"]),
  };
}

function readBadged(v: Json): Badged {
  return { name: text(v["name"]), game_mode: num(v["game_mode"]), xp_mode: num(v["xp_mode"]), staff: num(v["staff"]) };
}

const groupName = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

export function readPlayerRow(v: Json): PlayerRow {
  return {
    ...readBadged(v),
    rank: numOrNull(v["rank"]),
    group: groupName(v["group"]),
    group_rank: numOrNull(v["group_rank"]),
    prestiges: numOrNull(v["prestiges"]),
    level: numOrNull(v["level"]),
    xp: numOrNull(v["xp"]),
    score: numOrNull(v["score"]),
  };
}

export function readGroupRow(v: Json): GroupRow {
  const members = list(v["member_list"]).map(readBadged);
  return {
    rank: numOrNull(v["rank"]),
    name: text(v["name"]),
    members: numOrNull(v["members"]) ?? members.length,
    member_list: members,
    hardcore: v["hardcore"] === true,
    lives: num(v["lives"]),
    prestiges: numOrNull(v["prestiges"]),
    level: numOrNull(v["level"]),
    xp: numOrNull(v["xp"]),
  };
}

function readPage<Row>(answer: Json, row: (v: Json) => Row): BoardPage<Row> {
  return {
    board: text(answer["board"]),
    total: num(answer["total"]),
    page: num(answer["page"]),
    page_size: num(answer["page_size"]),
    rows: list(answer["rows"]).map(row),
  };
}

function readStanding(v: unknown): Standing {
  const s = obj(v);
  return { rank: numOrNull(s["rank"]), level: numOrNull(s["level"]), xp: numOrNull(s["xp"]), prestiges: numOrNull(s["prestiges"]) };
}

const readSkills = (v: unknown): SkillStanding[] => list(v).map((s) => ({ id: text(s["id"]), name: text(s["name"]), ...readStanding(s) }));

export function readPlayer(answer: Json): PlayerRecord {
  return {
    ...readBadged(answer),
    group: groupName(answer["group"]),
    group_rank: numOrNull(answer["group_rank"]),
    overall: readStanding(answer["overall"]),
    skills: readSkills(answer["skills"]),
    bosses: list(answer["bosses"]).map((b) => ({ name: text(b["name"]), rank: numOrNull(b["rank"]), kills: numOrNull(b["kills"]) })),
    clues: list(answer["clues"]).map((c) => ({ tier: text(c["tier"]), rank: numOrNull(c["rank"]), count: numOrNull(c["count"]) })),
  };
}

export function readActivity(answer: Json): ActivityLog {
  return {
    name: text(answer["name"]),
    now: num(answer["now"]),
    rows: list(answer["rows"]).map((r) => ({
      ts: num(r["ts"]),
      kind: text(r["kind"]),
      text: text(r["text"]),
      item_id: numOrNull(r["item_id"]),
      npc_id: numOrNull(r["npc_id"]),
    })),
  };
}

export function readGroup(answer: Json): GroupRecord {
  return {
    name: text(answer["name"]),
    groups: num(answer["groups"]),
    hardcore: answer["hardcore"] === true,
    lives: num(answer["lives"]),
    overall: readStanding(answer["overall"]),
    members: list(answer["members"]).map((m) => ({ ...readBadged(m), ...readStanding(m) })),
    skills: readSkills(answer["skills"]),
  };
}

export interface BoardQuery {
  board: string;
  page: number;
  /** Below 0 for every mode. */
  gameMode: number;
  xpMode: number;
  group: string | null;
}

export interface GroupsQuery {
  board: string;
  page: number;
  hardcore: boolean;
}

const pair = (key: string, value: string | number) => `${key}=${encodeURIComponent(String(value))}`;

/** The board call's address: the modes only when 0 or more, the group only when one is set. */
export function boardPath(q: BoardQuery): string {
  const parts = [pair("board", q.board), pair("page", q.page)];
  if (q.gameMode >= 0) parts.push(pair("game_mode", q.gameMode));
  if (q.xpMode >= 0) parts.push(pair("xp_mode", q.xpMode));
  if (q.group !== null && q.group !== "") parts.push(pair("group", q.group));
  return `/launcher/hiscores/board?${parts.join("&")}`;
}

export function groupsPath(q: GroupsQuery): string {
  const parts = [pair("board", q.board), pair("page", q.page)];
  if (q.hardcore) parts.push(pair("hardcore", "1"));
  return `/launcher/hiscores/groups?${parts.join("&")}`;
}

/** A call by name: the trimmed name, URL-encoded. */
export function namePath(call: "player" | "activity" | "group", name: string): string {
  return `/launcher/hiscores/${call}?${pair("name", name.trim())}`;
}

export async function hiscoresMeta(api: ApiClient): Promise<HiscoresMeta> {
  return readMeta(await api.req("GET", "/launcher/hiscores/meta"));
}

export async function hiscoresBoard(api: ApiClient, q: BoardQuery): Promise<BoardPage<PlayerRow>> {
  return readPage(await api.req("GET", boardPath(q)), readPlayerRow);
}

export async function hiscoresGroups(api: ApiClient, q: GroupsQuery): Promise<BoardPage<GroupRow>> {
  return readPage(await api.req("GET", groupsPath(q)), readGroupRow);
}

export async function hiscoresPlayer(api: ApiClient, name: string): Promise<PlayerRecord> {
  return readPlayer(await api.req("GET", namePath("player", name)));
}

export async function hiscoresActivity(api: ApiClient, name: string): Promise<ActivityLog> {
  return readActivity(await api.req("GET", namePath("activity", name)));
}

export async function hiscoresGroup(api: ApiClient, name: string): Promise<GroupRecord> {
  return readGroup(await api.req("GET", namePath("group", name)));
}
