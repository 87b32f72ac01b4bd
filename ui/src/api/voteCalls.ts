// The vote screen's call of the page API client: the player's vote card, the toplists
// with their timers and the rewards. The server does all the counting; members it
// leaves out or sends in the wrong type take a harmless default.
import type { ApiClient } from "./client";

export interface VoteSite {
  slug: string;
  name: string;
  /** The voting address on the toplist. */
  url: string;
  /** Counted in the current voting round. */
  voted: boolean;
  lastVote: string | null;
  /** When the toplist's timer allows the next vote. */
  nextVote: string | null;
  cooldownHours: number;
}

export interface VoteCardState {
  /** The next day to earn, 1 to 7. */
  day: number;
  streak: number;
  allVoted: boolean;
  claimable: boolean;
  /** Claims waiting; null when the server does not say. */
  waiting: number | null;
  waitingDays: number[];
  waitingBonus: number;
  readyAt: string | null;
  expiresAt: string | null;
  nextVoteAt: string | null;
  total: number;
  points: number;
}

export interface Day7Reward {
  item: number;
  count: number;
  name: string;
  iconUrl: string | null;
}

export interface VoteRewards {
  dayCoins: number;
  dayPoints: number;
  bonusPoints: number;
  coinsIconUrl: string | null;
  day7: Day7Reward | null;
  day7Until: string | null;
}

export interface VoteAnswer {
  sites: VoteSite[];
  card: VoteCardState;
  rewards: VoteRewards;
}

type Json = Record<string, unknown>;

const isObject = (v: unknown): v is Json => !!v && typeof v === "object" && !Array.isArray(v);
const obj = (v: unknown): Json => (isObject(v) ? v : {});
const num = (v: unknown, fallback = 0) => (typeof v === "number" && Number.isFinite(v) ? v : fallback);
const str = (v: unknown) => (typeof v === "string" ? v : "");
const textOrNull = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

function asSite(s: Json): VoteSite {
  return {
    slug: str(s["slug"]),
    name: str(s["name"]),
    url: str(s["url"]),
    voted: s["voted"] === true,
    lastVote: textOrNull(s["last_vote"]),
    nextVote: textOrNull(s["next_vote"]),
    cooldownHours: num(s["cooldown_hours"]),
  };
}

function asCard(c: Json): VoteCardState {
  const days = Array.isArray(c["waiting_days"]) ? c["waiting_days"].filter((d): d is number => typeof d === "number" && Number.isInteger(d)) : [];
  return {
    day: Math.min(7, Math.max(1, Math.round(num(c["day"], 1)))),
    streak: Math.max(0, Math.floor(num(c["streak"]))),
    allVoted: c["all_voted"] === true,
    claimable: c["claimable"] === true,
    waiting: typeof c["waiting"] === "number" && Number.isFinite(c["waiting"]) ? c["waiting"] : null,
    waitingDays: days,
    waitingBonus: num(c["waiting_bonus"]),
    readyAt: textOrNull(c["ready_at"]),
    expiresAt: textOrNull(c["expires_at"]),
    nextVoteAt: textOrNull(c["next_vote_at"]),
    total: num(c["total"]),
    points: num(c["points"]),
  };
}

function asRewards(r: Json): VoteRewards {
  const day7 = r["day7"];
  return {
    dayCoins: num(r["day_coins"]),
    dayPoints: num(r["day_points"]),
    bonusPoints: num(r["bonus_points"], 1),
    coinsIconUrl: textOrNull(r["coins_icon_url"]),
    day7: isObject(day7) ? { item: num(day7["item"]), count: num(day7["count"], 1), name: str(day7["name"]), iconUrl: textOrNull(day7["icon_url"]) } : null,
    day7Until: textOrNull(r["day7_until"]),
  };
}

export function asVoteAnswer(answer: Json): VoteAnswer {
  const sites = Array.isArray(answer["sites"]) ? answer["sites"].filter(isObject).map(asSite) : [];
  return { sites, card: asCard(obj(answer["card"])), rewards: asRewards(obj(answer["rewards"])) };
}

export async function vote(api: ApiClient): Promise<VoteAnswer> {
  return asVoteAnswer(await api.req("GET", "/auth/v2/vote"));
}
