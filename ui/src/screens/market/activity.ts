// The rows of the home's Trading Post activity list.
import type { Trade } from "../../api/tradingPostCalls";
import { groupNumber } from "../../shell/format";
import { nameAsShown } from "../../shell/names";
import { shortPrice } from "./rules";

export const kActivityRows = 8;
export const kActivityRefreshMs = 60_000;

const kMinute = 60_000;
const kHour = 60 * kMinute;
const kDay = 24 * kHour;

/** How long ago, rounded to the nearest unit: "just now", "5m ago", "2h ago", "3d ago". */
export function activityTimeSince(atMs: number, nowMs: number): string {
  const ago = nowMs - atMs;
  if (ago < kMinute) return "just now";
  if (ago < kHour) return `${Math.round(ago / kMinute)}m ago`;
  if (ago < kDay) return `${Math.round(ago / kHour)}h ago`;
  return `${Math.round(ago / kDay)}d ago`;
}

export interface ActivityRow {
  /** The game sprite of the filled offer's kind. */
  sprite: "1118" | "1119";
  spriteTitle: string;
  label: string;
  price: string;
  priceTitle: string;
  when: string;
  title: string;
}

export function activityRow(trade: Trade, nowMs: number): ActivityRow {
  const buy = trade.side === "buy";
  return {
    sprite: buy ? "1118" : "1119",
    spriteTitle: buy ? "Buy offer filled" : "Sell offer filled",
    label: trade.quantity > 1 ? `${groupNumber(trade.quantity)} x ${trade.item}` : trade.item,
    price: shortPrice(trade.price),
    priceTitle: `${groupNumber(trade.price)} coins each`,
    when: activityTimeSince(trade.tradedAt, nowMs),
    title: `${nameAsShown(trade.seller)} sold to ${nameAsShown(trade.buyer)}`,
  };
}
