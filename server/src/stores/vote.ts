// Vote cards: each player earns the next day of a seven-day card by voting on every
// toplist; votes on all of them again before that day opens earn a bonus round instead.
// The toplists are stand-in pages on this server; a player's voting links carry a key of
// their own (never the session), so a vote on a toplist is counted for that player.
// Cards live in memory: a restarted demo server starts every card afresh.
import { HttpError } from '../http.js';
import { newToken } from '../secrets.js';
import type { Account } from './dataFile.js';
import { kMarketItems } from './tradingPostItems.js';

export interface Toplist {
  slug: string;
  name: string;
  cooldown_hours: number;
}

export const kToplists: readonly Toplist[] = [
  { slug: 'moorlist', name: 'Moorlist Top 100', cooldown_hours: 12 },
  { slug: 'wyrmtop', name: 'Wyrmtop Servers', cooldown_hours: 12 },
  { slug: 'lanternlist', name: 'Lantern List', cooldown_hours: 24 },
];

export const kDayCoins = 2_500_000;
export const kDayPoints = 1;
export const kBonusPoints = 1;
const kHour = 60 * 60 * 1000;
const kDayOpensMs = 24 * kHour; // a new day opens this long after the last
const kStreakLostMs = 48 * kHour; // without a new day for this long the card starts again
const kWeekMs = 7 * 24 * kHour;

interface Card {
  key: string;
  day: number; // the next day to earn, 1 to 7
  streak: number; // days earned in a row on this card
  waitingDays: number[];
  waitingBonus: number;
  points: number;
  total: number;
  lastDayAt: number | null;
  round: Set<string>; // toplists counted in this round
  lastVote: Map<string, number>;
}

const iso = (ms: number | null) => (ms === null ? null : new Date(ms).toISOString());

// The day 7 reward changes every week, on Monday at midnight (UTC).
const kDay7Rewards = [1631, 2550, 563].map((obj) => kMarketItems.find((i) => i.obj === obj)!);
const kDay7Counts = [1, 1, 500];

function week(now: number): { index: number; until: number } {
  const monday = Date.UTC(1970, 0, 5); // a Monday
  const index = Math.floor((now - monday) / kWeekMs);
  return { index, until: monday + (index + 1) * kWeekMs };
}

export function hoursAndMinutes(ms: number): string {
  const minutes = Math.max(1, Math.ceil(ms / 60_000));
  return `${Math.floor(minutes / 60)}h ${minutes % 60}m`;
}

export class VoteCards {
  private readonly cards = new Map<number, Card>();
  private readonly byKey = new Map<string, number>();

  constructor(private readonly clock: () => number) {}

  private card(account: Account): Card {
    let card = this.cards.get(account.id);
    if (!card) {
      card = { key: newToken(18), day: 1, streak: 0, waitingDays: [], waitingBonus: 0, points: 0, total: 0, lastDayAt: null, round: new Set(), lastVote: new Map() };
      // The sample staff account starts halfway through a card, so every state shows.
      if (account.admin) this.halfway(card, this.clock());
      this.cards.set(account.id, card);
      this.byKey.set(card.key, account.id);
    }
    this.settle(card, this.clock());
    return card;
  }

  private halfway(card: Card, now: number): void {
    Object.assign(card, { day: 4, streak: 3, waitingDays: [2, 3], points: 14, total: 31, lastDayAt: now - 20 * kHour });
    card.lastVote.set('wyrmtop', now - 20.5 * kHour);
    card.lastVote.set('lanternlist', now - 20 * kHour);
    card.lastVote.set('moorlist', now - 3 * kHour);
    card.round.add('moorlist');
  }

  // Two days without a new day and the card starts again at Day 1; claims keep waiting.
  private settle(card: Card, now: number): void {
    if (card.lastDayAt !== null && now - card.lastDayAt > kStreakLostMs) {
      card.day = 1;
      card.streak = 0;
      card.lastDayAt = null;
    }
  }

  /** The answer of the vote call for a player, with voting links on this server. */
  answer(account: Account, base: string) {
    const card = this.card(account);
    const now = this.clock();
    const nextVote = (slug: string, hours: number) => {
      const last = card.lastVote.get(slug);
      return last === undefined ? null : last + hours * kHour;
    };
    const sites = kToplists.map((t) => ({
      slug: t.slug,
      name: t.name,
      url: `${base}/toplists/${t.slug}/vote?voter=${card.key}`,
      voted: card.round.has(t.slug),
      last_vote: iso(card.lastVote.get(t.slug) ?? null),
      next_vote: iso(nextVote(t.slug, t.cooldown_hours)),
      cooldown_hours: t.cooldown_hours,
    }));
    // Toplists still to vote on this round, and when the first of them lets the player vote.
    const left = kToplists.filter((t) => !card.round.has(t.slug));
    const opens = left.map((t) => nextVote(t.slug, t.cooldown_hours) ?? now);
    const soonest = opens.length === 0 ? null : Math.min(...opens);
    const waiting = card.waitingDays.length + card.waitingBonus;
    const { index, until } = week(now);
    const reward = kDay7Rewards[index % kDay7Rewards.length];
    return {
      sites,
      card: {
        day: card.day,
        streak: card.streak,
        all_voted: soonest === null || soonest > now,
        claimable: waiting > 0,
        waiting,
        waiting_days: [...card.waitingDays],
        waiting_bonus: card.waitingBonus,
        ready_at: iso(card.lastDayAt === null ? null : card.lastDayAt + kDayOpensMs),
        expires_at: iso(card.lastDayAt === null || card.streak === 0 ? null : card.lastDayAt + kStreakLostMs),
        next_vote_at: soonest !== null && soonest > now ? iso(soonest) : null,
        total: card.total,
        points: card.points,
      },
      rewards: {
        day_coins: kDayCoins,
        day_points: kDayPoints,
        bonus_points: kBonusPoints,
        day7: {
          item: reward.obj,
          count: kDay7Counts[index % kDay7Counts.length],
          name: reward.name,
          icon_url: `${base}/wiki/images/${encodeURIComponent(reward.name.replace(/ /g, '_'))}.png`,
        },
        day7_until: iso(until),
      },
    };
  }

  /** The toplist and player of a voting link; throws the sentence the toplist page shows. */
  voter(slug: string, key: string): { toplist: Toplist; accountId: number } {
    const toplist = kToplists.find((t) => t.slug === slug);
    if (!toplist) throw new HttpError(404, 'There is no such toplist.');
    const accountId = this.byKey.get(key);
    if (accountId === undefined) throw new HttpError(404, 'This voting link is not valid. Open it again from the launcher.');
    return { toplist, accountId };
  }

  /** Counts a vote on a toplist; what the player earned with it, as a sentence. */
  vote(slug: string, key: string): string {
    const { toplist, accountId } = this.voter(slug, key);
    const card = this.cards.get(accountId)!;
    const now = this.clock();
    this.settle(card, now);
    const last = card.lastVote.get(slug);
    const again = last === undefined ? 0 : last + toplist.cooldown_hours * kHour - now;
    if (again > 0) throw new HttpError(429, `You already voted on ${toplist.name}. Vote again in ${hoursAndMinutes(again)}.`);
    card.lastVote.set(slug, now);
    card.total += 1;
    card.round.add(slug);
    if (card.round.size < kToplists.length) {
      const left = kToplists.length - card.round.size;
      return `Your vote is counted. Vote on ${left} more ${left === 1 ? 'toplist' : 'toplists'} this round.`;
    }
    card.round.clear();
    if (card.lastDayAt !== null && now < card.lastDayAt + kDayOpensMs) {
      card.waitingBonus += 1;
      card.points += kBonusPoints;
      return 'Your vote is counted. Every toplist is voted: a bonus round waits for you in game.';
    }
    const earned = card.day;
    card.waitingDays.push(earned);
    card.points += kDayPoints;
    card.streak = earned === 1 ? 1 : card.streak + 1;
    card.day = (earned % 7) + 1;
    card.lastDayAt = now;
    return `Your vote is counted. Every toplist is voted: Day ${earned} waits for you in game.`;
  }
}
