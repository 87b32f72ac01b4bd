// The Trading Post's number and time texts and its search timing.
import { groupNumber } from "../../shell/format";

/** A price as the lists show it: 14M, 1650K, 99,999. */
export function shortPrice(coins: number): string {
  if (coins >= 10_000_000) return `${Math.floor(coins / 1_000_000)}M`;
  if (coins >= 100_000) return `${Math.floor(coins / 1_000)}K`;
  return groupNumber(coins);
}

/** The whole price, for the tooltip of a short one. */
export function fullPrice(coins: number): string {
  return `${groupNumber(coins)} coins`;
}

const kMinute = 60_000;
const kHour = 60 * kMinute;
const kDay = 24 * kHour;

/** How long ago, rounded down: "just now", "12m ago", "1h ago", "3d ago". */
export function timeSince(atMs: number, nowMs: number): string {
  const ago = nowMs - atMs;
  if (ago < kMinute) return "just now";
  if (ago < kHour) return `${Math.floor(ago / kMinute)}m ago`;
  if (ago < kDay) return `${Math.floor(ago / kHour)}h ago`;
  return `${Math.floor(ago / kDay)}d ago`;
}

/** What an empty offers list says: the search as typed, or the server's text. */
export function noOffersText(search: string, emptyText: string): string {
  return search.trim() === "" ? emptyText : `No offers for "${search}".`;
}

export const kSearchDelayMs = 250;

export interface Timers {
  set(fn: () => void, ms: number): unknown;
  clear(handle: unknown): void;
}

export const kRealTimers: Timers = {
  set: (fn, ms) => setTimeout(fn, ms),
  clear: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export interface Debounced {
  /** The text changed: the pending ask is dropped and a new one waits the delay. */
  change(text: string): void;
  dispose(): void;
}

/** Asks once the text has stopped changing for `delayMs`. */
export function debounced(ask: (text: string) => void, delayMs: number = kSearchDelayMs, timers: Timers = kRealTimers): Debounced {
  let pending: unknown = null;
  const drop = () => {
    if (pending !== null) timers.clear(pending);
    pending = null;
  };
  return {
    change(text) {
      drop();
      pending = timers.set(() => {
        pending = null;
        ask(text);
      }, delayMs);
    },
    dispose: drop,
  };
}
