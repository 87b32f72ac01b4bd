// A product's state as the cards and the detail show it: sold out, ended or running,
// its discount, and the time left of a limited offer.
import type { Product } from "../../api/storeCatalogue";
import { groupNumber } from "../../shell/format";
import { momentMs } from "../home/homeRules";

export const isSoldOut = (p: Product) => p.stockLeft === 0;

/** Ended once its end is now or past; a moment that cannot be read ends nothing. */
export function isEnded(p: Product, now: number): boolean {
  const end = momentMs(p.endsAt);
  return end !== null && end <= now;
}

/** "Sold out" wins over "Ended"; null while the product is on offer. */
export function closedState(p: Product, now: number): "Sold out" | "Ended" | null {
  if (isSoldOut(p)) return "Sold out";
  return isEnded(p, now) ? "Ended" : null;
}

/** Whether the product's marks still change with time: its end lies ahead and stock has not closed it already. */
export function endsAhead(p: Product, now: number): boolean {
  const end = momentMs(p.endsAt);
  return end !== null && end > now && !isSoldOut(p);
}

export const isDiscounted = (p: Product) => p.percentOff > 0;

const two = (n: number) => String(n).padStart(2, "0");

/** "2d 03:04:05" or "03:04:05" until the offer ends; null once past (or without an end). */
export function limitedTimeLeft(endsAt: Product["endsAt"], now: number): string | null {
  const end = momentMs(endsAt);
  if (end === null || end <= now) return null;
  const s = Math.floor((end - now) / 1000);
  const days = Math.floor(s / 86_400);
  const clock = `${two(Math.floor((s % 86_400) / 3600))}:${two(Math.floor((s % 3600) / 60))}:${two(s % 60)}`;
  return days >= 1 ? `${days}d ${clock}` : clock;
}

/** The chips over a card's picture. */
export interface CardMarks {
  /** Top left: a red "Sold out" or "Ended", the chip "Limited", or the tag in orange. */
  corner: { text: string; kind: "closed" | "limited" | "tag" } | null;
  /** Top right: the stock of a limited offer. */
  stock: string | null;
  /** Top right (lower when the stock is there too): the discount. */
  discount: string | null;
  /** Bottom left: the time left of a limited offer. */
  ends: string | null;
}

export function cardMarks(p: Product, now: number): CardMarks {
  const discount = isDiscounted(p) ? `-${p.percentOff}%` : null;
  const closed = closedState(p, now);
  if (closed) return { corner: { text: closed, kind: "closed" }, stock: null, discount, ends: null };
  if (p.limited) {
    const left = limitedTimeLeft(p.endsAt, now);
    return {
      corner: { text: "Limited", kind: "limited" },
      stock: p.stockLeft !== null ? `${groupNumber(p.stockLeft)} left` : null,
      discount,
      ends: left ? `Ends in ${left}` : null,
    };
  }
  return { corner: p.tag ? { text: p.tag, kind: "tag" } : null, stock: null, discount, ends: null };
}

/** The coloured word above the detail's title. */
export function detailKicker(p: Product, categoryName: (id: string) => string): string {
  return p.ribbon || p.tag || (p.featured ? "Featured" : categoryName(p.category));
}

export type Tone = "orange" | "yellow" | "red" | "white" | "muted" | "green";

/** The detail's lines about rank, limits and stock, in order, each in its colour. */
export function detailNotes(p: Product, now: number): { text: string; tone: Tone }[] {
  const notes: { text: string; tone: Tone }[] = [];
  if (p.minRank) notes.push({ text: `Needs ${p.minRank} rank or higher.`, tone: "orange" });
  if (p.limitPerAccount === 1) notes.push({ text: "One per account.", tone: "white" });
  const closed = closedState(p, now);
  if (closed === "Sold out") notes.push({ text: "Sold out: all gone.", tone: "red" });
  else if (closed === "Ended") notes.push({ text: "This offer has ended.", tone: "red" });
  else if (p.limited) {
    if (p.stockLeft !== null) notes.push({ text: `${groupNumber(p.stockLeft)} left`, tone: "orange" });
    const left = limitedTimeLeft(p.endsAt, now);
    if (left) notes.push({ text: `Ends in ${left}`, tone: "yellow" });
  } else if (p.stockLeft !== null && p.stockLeft > 0) {
    notes.push({ text: `Only ${groupNumber(p.stockLeft)} left!`, tone: "orange" });
  }
  if (p.limited && closed === null && p.limitPerAccount !== null && p.limitPerAccount > 1) {
    notes.push({ text: `At most ${p.limitPerAccount} per account.`, tone: "white" });
  }
  return notes;
}

/** Whether the detail offers the quantity picker. */
export function offersQuantity(p: Product, now: number): boolean {
  return !p.legacy && p.priceTokens !== null && closedState(p, now) === null && p.maxQuantity > 1;
}

/** The detail's Buy button: its text, and whether it may be pressed (given a valid quantity). */
export function buyButton(p: Product, store: { payments: boolean; testPurchases: boolean }, now: number, quantityValid: boolean): { text: string; enabled: boolean } {
  const closed = closedState(p, now);
  if (p.legacy) {
    const text = closed ?? (store.payments ? "Buy" : store.testPurchases ? "Give (test)" : "Soon");
    return { text, enabled: store.payments || store.testPurchases };
  }
  return { text: closed ?? "Buy", enabled: closed === null && quantityValid };
}
