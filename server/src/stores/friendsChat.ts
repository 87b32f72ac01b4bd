// Friends chat: the channels' lines and members, relaying between the launcher and the
// demo characters in game. Demo characters talk on a steady beat; the lines a beat owes
// are written when someone next reads the channel, so no timer outlives the server.
import { HttpError } from '../http.js';
import {
  type ChannelDef,
  type Speaker,
  kChannels,
  kMaxMessageLength,
  kStaffRank,
  kSupporterTiers,
} from './friendsChatSample.js';

export interface Icon {
  sprite: string;
  title: string;
}

export interface ChatLine {
  id: number;
  at: number;
  sender: string;
  rank: number;
  crown: number;
  text: string;
  launcher: boolean;
  staff: boolean;
  icons: Icon[];
}

export interface ChatMember {
  name: string;
  rank: number;
  launcher: boolean;
  staff: boolean;
  donator: number;
  icons: Icon[];
}

/** A character of the signed-in account, as the chat knows it. */
export interface Talker {
  accountId: number;
  name: string;
  donator: number;
  title: string | null; // the donator rank's own name, when the character has one
}

export const kKeptLines = 300;
export const kAnswerLines = 200;
/** Sends allowed within the window before "rate_limited". */
export const kRateCount = 3;
export const kRateWindowMs = 5_000;
/** A launcher reader counts as a member this long after its last read. */
export const kReaderMs = 20_000;
const kCatchUpLimit = 50;

export const kCrownIcons: Readonly<Record<number, Icon>> = {
  1: { sprite: '423-0', title: 'Moderator' },
  2: { sprite: '423-1', title: 'Administrator' },
};

export function supporterIcons(donator: number, title: string | null = null): Icon[] {
  return donator > 0 ? [{ sprite: `3104-${donator}`, title: title ?? kSupporterTiers[donator] ?? 'Supporter' }] : [];
}

const key = (name: string) => name.trim().toLowerCase();
const chatError = (status: number, code: string, message: string) => new HttpError(status, message, { code });

interface Channel {
  def: ChannelDef;
  lines: ChatLine[];
  nextId: number;
  beat: number; // the script's next line
  nextAt: number; // when the next demo line is due
  replies: string[]; // greetings owed to launcher players, said on the next beat
  readers: Map<number, { talker: Talker; seen: number }>;
}

export class FriendsChat {
  private readonly channels = new Map<string, Channel>();
  private readonly lastChannels = new Map<number, string>();
  private readonly sends = new Map<number, number[]>();
  private readonly mutedIds = new Set<number>();

  constructor(
    private readonly clock: () => number,
    private readonly intervalMs: number,
  ) {
    const now = clock();
    for (const def of kChannels) {
      const channel: Channel = { def, lines: [], nextId: 1, beat: 0, nextAt: now - 6 * intervalMs, replies: [], readers: new Map() };
      this.channels.set(key(def.owner), channel);
      // A little history, so a channel never opens empty when it has speakers.
      this.catchUp(channel, now);
    }
  }

  readonly maxLength = kMaxMessageLength;

  lastChannel(accountId: number): string | null {
    return this.lastChannels.get(accountId) ?? null;
  }

  isMuted(accountId: number): boolean {
    return this.mutedIds.has(accountId);
  }

  mute(accountId: number, muted = true): void {
    if (muted) this.mutedIds.add(accountId);
    else this.mutedIds.delete(accountId);
  }

  private open(owner: string): Channel {
    const channel = this.channels.get(key(owner));
    if (!channel) throw chatError(404, 'no_channel', `Nobody called ${owner.trim()} has a chat channel.`);
    return channel;
  }

  private rankOf(channel: Channel, name: string): number {
    return channel.def.ranks[key(name)] ?? -1;
  }

  private enter(owner: string, talker: Talker): Channel {
    const channel = this.open(owner);
    const { joinRank } = channel.def;
    if (joinRank !== null && this.rankOf(channel, talker.name) < joinRank) {
      throw chatError(403, 'not_allowed', `Only ${channel.def.owner}'s friends may enter this channel.`);
    }
    return channel;
  }

  private push(channel: Channel, line: Omit<ChatLine, 'id'>): ChatLine {
    const stored = { id: channel.nextId++, ...line };
    channel.lines.push(stored);
    if (channel.lines.length > kKeptLines) channel.lines.splice(0, channel.lines.length - kKeptLines);
    return stored;
  }

  private speakerLine(channel: Channel, speaker: Speaker, text: string, at: number): void {
    this.push(channel, {
      at,
      sender: speaker.name,
      rank: speaker.staff > 0 ? kStaffRank : this.rankOf(channel, speaker.name),
      crown: speaker.staff,
      text,
      launcher: false,
      staff: speaker.staff > 0,
      icons: supporterIcons(speaker.donator),
    });
  }

  /** Writes the demo lines that the beat owes up to `now`. */
  private catchUp(channel: Channel, now: number): void {
    const { speakers, script } = channel.def;
    if (speakers.length === 0 || script.length === 0) return;
    if (now - channel.nextAt > kCatchUpLimit * this.intervalMs) {
      channel.nextAt = now - kCatchUpLimit * this.intervalMs;
    }
    while (channel.nextAt <= now) {
      const reply = channel.replies.shift();
      if (reply !== undefined) {
        this.speakerLine(channel, speakers[0], reply, channel.nextAt);
      } else {
        const [who, text] = script[channel.beat % script.length];
        channel.beat++;
        this.speakerLine(channel, speakers[who], text, channel.nextAt);
      }
      channel.nextAt += this.intervalMs;
    }
  }

  private members(channel: Channel, now: number): ChatMember[] {
    const inGame: ChatMember[] = channel.def.speakers.map((s) => ({
      name: s.name,
      rank: s.staff > 0 ? kStaffRank : this.rankOf(channel, s.name),
      launcher: false,
      staff: s.staff > 0,
      donator: s.donator,
      icons: s.staff > 0 ? [kCrownIcons[s.staff]] : supporterIcons(s.donator),
    }));
    const readers: ChatMember[] = [];
    for (const [id, r] of channel.readers) {
      if (now - r.seen > kReaderMs) {
        channel.readers.delete(id);
        continue;
      }
      readers.push({ name: r.talker.name, rank: this.rankOf(channel, r.talker.name), launcher: true, staff: false, donator: r.talker.donator, icons: supporterIcons(r.talker.donator, r.talker.title) });
    }
    // Staff first, then supporters, then everyone else; within each by rank, then name.
    const group = (m: ChatMember) => (m.staff ? 0 : m.donator > 0 ? 1 : 2);
    return [...inGame, ...readers].sort((a, b) => group(a) - group(b) || b.rank - a.rank || a.name.localeCompare(b.name));
  }

  read(talker: Talker, owner: string, after: number) {
    const now = this.clock();
    const channel = this.enter(owner, talker);
    channel.readers.set(talker.accountId, { talker, seen: now });
    this.lastChannels.set(talker.accountId, channel.def.owner);
    this.catchUp(channel, now);
    const rank = this.rankOf(channel, talker.name);
    const fresh = channel.lines.filter((l) => l.id > after).slice(-kAnswerLines);
    return {
      channel: { name: channel.def.name, owner: channel.def.owner, rank, can_talk: rank >= channel.def.talkRank, members: this.members(channel, now) },
      messages: fresh,
      last_id: channel.nextId - 1,
      you: talker.name,
      muted: this.isMuted(talker.accountId),
    };
  }

  send(talker: Talker, owner: string, raw: string): ChatLine {
    const now = this.clock();
    const channel = this.enter(owner, talker);
    const text = raw.trim();
    if (text === '') throw chatError(400, 'empty', 'Type a message first.');
    if (text.length > kMaxMessageLength) throw chatError(400, 'too_long', `Messages can be at most ${kMaxMessageLength} characters long.`);
    if (this.isMuted(talker.accountId)) throw chatError(403, 'muted', `${talker.name} is muted and cannot talk right now.`);
    const rank = this.rankOf(channel, talker.name);
    if (rank < channel.def.talkRank) throw chatError(403, 'cannot_talk', 'You are not high enough rank to talk here.');
    const recent = (this.sends.get(talker.accountId) ?? []).filter((t) => now - t < kRateWindowMs);
    if (recent.length >= kRateCount) {
      this.sends.set(talker.accountId, recent);
      throw chatError(429, 'rate_limited', 'You are sending messages too quickly. Wait a few seconds.');
    }
    this.sends.set(talker.accountId, [...recent, now]);
    this.catchUp(channel, now);
    channel.readers.set(talker.accountId, { talker, seen: now });
    if (/^(hi|hello|hey|greetings)\b/i.test(text) && channel.def.speakers.length > 0) channel.replies.push(`Hello ${talker.name}, welcome in!`);
    return this.push(channel, { at: now, sender: talker.name, rank, crown: 0, text, launcher: true, staff: false, icons: supporterIcons(talker.donator, talker.title) });
  }

  leave(talker: Talker, owner: string): void {
    this.channels.get(key(owner))?.readers.delete(talker.accountId);
  }
}
