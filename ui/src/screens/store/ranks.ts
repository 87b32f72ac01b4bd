// The donator ranks panel's sums: the rank a total holds, the next one, the money texts
// and the projection bar.
import type { DonatorRank } from "../../api/storeCatalogue";
import { readableColour } from "../../shell/readableColour";

/** The last rank whose minimum is not above the total; none below the first. */
export function rankOf(ranks: readonly DonatorRank[], cents: number): DonatorRank | null {
  let held: DonatorRank | null = null;
  for (const r of ranks) if (r.min_cents <= cents) held = r;
  return held;
}

/** The first rank whose minimum is above the total. */
export function nextRank(ranks: readonly DonatorRank[], cents: number): DonatorRank | null {
  return ranks.find((r) => r.min_cents > cents) ?? null;
}

/** The currency of the first rank's minimum, like "€" of "€10.00" or "EUR " of "EUR 10.00". */
export function currencyPrefix(ranks: readonly DonatorRank[]): string {
  return (ranks[0]?.min ?? "").replace(/[\d.,\s]+$/, "");
}

/** An amount in cents as the panel writes it: the ranks' currency and two decimals. */
export function rankMoney(ranks: readonly DonatorRank[], cents: number): string {
  return `${currencyPrefix(ranks)}${(cents / 100).toFixed(2)}`;
}

/** The rank's colour when it is six hexadecimal digits, lifted where too dark to read; else yellow. */
export function rankColour(rank: Pick<DonatorRank, "colour">): string {
  return readableColour(rank.colour) ?? "var(--yellow)";
}

/** The minimum without a trailing ".00" or ",00", for the benefits table's headings. */
export function shortMin(min: string): string {
  return min.replace(/[.,]00$/, "");
}

export function rankTooltip(rank: DonatorRank): string {
  return `From ${rank.min} donated: the title "${rank.name}" and its icon before your name in game.`;
}

export interface RankProgress {
  next: DonatorRank;
  /** How full the bar is, from 0 to 1: from the current rank's minimum (0 without one) to the next's. */
  fill: number;
  label: string;
  toGo: string;
}

/** The bar towards the next rank, or null at the highest rank. */
export function rankProgress(ranks: readonly DonatorRank[], cents: number): RankProgress | null {
  const next = nextRank(ranks, cents);
  if (!next) return null;
  const from = rankOf(ranks, cents)?.min_cents ?? 0;
  const span = next.min_cents - from;
  const fill = span > 0 ? Math.min(1, Math.max(0, (cents - from) / span)) : 0;
  return {
    next,
    fill,
    label: `${rankMoney(ranks, cents)} / ${rankMoney(ranks, next.min_cents)}`,
    toGo: `${rankMoney(ranks, next.min_cents - cents)} to go`,
  };
}
