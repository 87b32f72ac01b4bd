// The friends chat's calls of the page API client: the account's characters, reading a
// channel after a line id, sending a line and leaving. Answers get a default for every
// member a server leaves out.
import type { ApiClient } from "./client";

type Json = Record<string, unknown>;

const obj = (v: unknown): Json => (v && typeof v === "object" && !Array.isArray(v) ? (v as Json) : {});
const list = (v: unknown): Json[] => (Array.isArray(v) ? v.map(obj) : []);
const text = (v: unknown): string => (typeof v === "string" ? v : "");
const numOr = (v: unknown, fallback: number): number => (typeof v === "number" && Number.isFinite(v) ? v : fallback);
const textOrNull = (v: unknown): string | null => (typeof v === "string" && v.trim() !== "" ? v : null);

/** Longest message when the server does not say. */
export const kDefaultMaxLength = 80;

export interface FcCharacter {
  account_id: number;
  name: string;
  played: boolean;
  last_channel: string | null;
  muted: boolean;
}

export interface FcCharacters {
  community: string | null;
  max_length: number;
  characters: FcCharacter[];
}

export interface FcIcon {
  sprite: string;
  title: string;
}

export interface FcMember {
  name: string;
  rank: number | null;
  launcher: boolean;
  staff: boolean;
  donator: number;
  icons: FcIcon[];
}

export interface FcLine {
  id: number;
  at: number;
  sender: string;
  rank: number | null;
  crown: number;
  text: string;
  launcher: boolean;
  staff: boolean;
  icons: FcIcon[];
}

export interface FcChannel {
  name: string;
  owner: string;
  rank: number | null;
  can_talk: boolean;
  members: FcMember[];
}

export interface FcMessages {
  channel: FcChannel | null;
  messages: FcLine[];
  last_id: number;
  you: string;
  muted: boolean;
}

const icons = (v: unknown): FcIcon[] =>
  list(v)
    .filter((i) => typeof i["sprite"] === "string" && i["sprite"] !== "")
    .map((i) => ({ sprite: i["sprite"] as string, title: text(i["title"]) }));

const rankOf = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);

export function readCharacters(answer: Json): FcCharacters {
  return {
    community: textOrNull(answer["community"]),
    max_length: Math.max(1, numOr(answer["max_length"], kDefaultMaxLength)),
    characters: list(answer["characters"])
      .filter((c) => typeof c["account_id"] === "number")
      .map((c) => ({
        account_id: c["account_id"] as number,
        name: text(c["name"]),
        played: c["played"] === true,
        last_channel: textOrNull(c["last_channel"]),
        muted: c["muted"] === true,
      })),
  };
}

export function readLine(v: Json): FcLine {
  return {
    id: numOr(v["id"], 0),
    at: numOr(v["at"], 0),
    sender: text(v["sender"]),
    rank: rankOf(v["rank"]),
    crown: numOr(v["crown"], 0),
    text: text(v["text"]),
    launcher: v["launcher"] === true,
    staff: v["staff"] === true,
    icons: icons(v["icons"]),
  };
}

export function readMessages(answer: Json): FcMessages {
  const c = answer["channel"];
  const channel = c && typeof c === "object" ? obj(c) : null;
  return {
    channel: channel && {
      name: text(channel["name"]),
      owner: text(channel["owner"]),
      rank: rankOf(channel["rank"]),
      can_talk: channel["can_talk"] !== false,
      members: list(channel["members"]).map((m) => ({
        name: text(m["name"]),
        rank: rankOf(m["rank"]),
        launcher: m["launcher"] === true,
        staff: m["staff"] === true,
        donator: numOr(m["donator"], 0),
        icons: icons(m["icons"]),
      })),
    },
    messages: list(answer["messages"]).map(readLine).filter((l) => l.id > 0),
    last_id: numOr(answer["last_id"], 0),
    you: text(answer["you"]),
    muted: answer["muted"] === true,
  };
}

export function messagesPath(accountId: number, channel: string, after: number): string {
  return `/auth/v2/fc/messages?account_id=${encodeURIComponent(String(accountId))}&channel=${encodeURIComponent(channel)}&after=${encodeURIComponent(String(after))}`;
}

export async function fcCharacters(api: ApiClient): Promise<FcCharacters> {
  return readCharacters(await api.req("GET", "/auth/v2/fc/characters"));
}

export async function fcMessages(api: ApiClient, accountId: number, channel: string, after: number): Promise<FcMessages> {
  return readMessages(await api.req("GET", messagesPath(accountId, channel, after)));
}

/** Sends a line; answers the line as the server stored it. */
export async function fcSend(api: ApiClient, accountId: number, channel: string, text: string): Promise<FcLine> {
  return readLine(obj((await api.req("POST", "/auth/v2/fc/send", { account_id: accountId, channel, text }))["message"]));
}

export async function fcLeave(api: ApiClient, accountId: number, channel: string): Promise<void> {
  await api.req("POST", "/auth/v2/fc/leave", { account_id: accountId, channel });
}
