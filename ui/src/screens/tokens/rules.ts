// The token packs screen's sums: a pack's discount, its price per 1,000 tokens, the first
// pack picked, its picture, and where a pack takes a character's donator rank.
import type { CouponQuote } from "../../api/checkoutCalls";
import type { TokenPack } from "../../api/packFormat";
import type { DonatorRank } from "../../api/storeCatalogue";
import { nextRank, rankMoney, rankOf } from "../store/ranks";

/** The discount a card shows: the pack's own, else the one its former price gives. */
export function packDiscount(pack: TokenPack): number {
  if (pack.percentOff > 0) return pack.percentOff;
  if (pack.wasCents !== null && pack.wasCents > 0) return Math.round(100 * (1 - pack.priceCents / pack.wasCents));
  return 0;
}

/** Cents per 1,000 tokens; none for a pack without tokens. */
export function pricePer1000(pack: TokenPack): number | null {
  return pack.total > 0 ? Math.round(pack.priceCents / (pack.total / 1000)) : null;
}

/** What a sale saves; none without a former price. */
export function saleSaving(pack: TokenPack): number | null {
  return pack.wasCents !== null ? pack.wasCents - pack.priceCents : null;
}

/** The pack picked when the screen opens: the first with a ribbon, else with a tag, else the first. */
export function firstPick(packs: readonly TokenPack[]): TokenPack | null {
  return packs.find((p) => p.ribbon) ?? packs.find((p) => p.tag) ?? packs[0] ?? null;
}

/** The pack's own picture, else the built-in one for its place (1 to 6). */
export function packArt(pack: TokenPack, index: number): string {
  return pack.artUrl ?? `/assets/tokens/pack-${Math.min(index + 1, 6)}.png`;
}

/** The price the order comes to: the quote's when a code is applied. */
export function orderCents(pack: TokenPack, quote: CouponQuote | null): number {
  return quote ? quote.priceCents : pack.priceCents;
}

export type Projection = { kind: "reaches"; rank: DonatorRank } | { kind: "next"; rank: DonatorRank; missing: string } | null;

/** Where this order takes the character's donated total. */
export function projection(ranks: readonly DonatorRank[], donatedCents: number, priceCents: number): Projection {
  const total = donatedCents + priceCents;
  const now = rankOf(ranks, donatedCents);
  const then = rankOf(ranks, total);
  if (then && then !== now) return { kind: "reaches", rank: then };
  const next = nextRank(ranks, total);
  return next ? { kind: "next", rank: next, missing: rankMoney(ranks, next.min_cents - total) } : null;
}
