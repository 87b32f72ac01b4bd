// What the built-in home shows: the featured event's row, the sale chip and the time left of a sale or product.
import type { FeaturedProduct, HomeEvent, HomeSale } from "../../api/contentCalls";
import type { Product } from "../../api/storeCatalogue";
import { parseMoment } from "../content/time";

export const kDefaultEventPicture = "/assets/art/featured-zombies.png";

export interface EventView {
  picture: string;
  alt: string;
  /** "News:" in the row, or "" to leave the label out. */
  label: string;
  subtitle: string;
  button: string;
  /** A launcher link or web address to follow; null goes to the news. */
  link: string | null;
}

/** The featured event, or the built-in one when the home has none; `server` turns the event's picture path into an address. */
export function eventView(event: HomeEvent | null, server: (path: string) => string = (p) => p): EventView {
  if (!event) {
    return {
      picture: kDefaultEventPicture,
      alt: "Raids of the Undying key art",
      label: "New event:",
      subtitle: "Raids of the Undying — party up for the cursed shore",
      button: "Read more",
      link: null,
    };
  }
  return {
    picture: event.imageUrl ? server(event.imageUrl) : kDefaultEventPicture,
    alt: `${event.title} key art`,
    label: event.label !== "" ? `${event.label}:` : "",
    subtitle: event.subtitle,
    button: event.linkLabel || "Read more",
    link: event.link || null,
  };
}

/** Milliseconds of a moment given as text or as a number; null when it cannot be read. */
export function momentMs(at: string | number | null): number | null {
  if (typeof at === "number") return Number.isFinite(at) ? at : null;
  return at === null ? null : parseMoment(at);
}

const kHour = 3_600_000;

/** "last hour", "5 hours left", "3 days left": hours rounded up, days from 24 hours on; null once past. */
export function timeLeftText(msLeft: number): string | null {
  if (!(msLeft > 0)) return null;
  const hours = Math.ceil(msLeft / kHour);
  if (hours < 24) return hours === 1 ? "last hour" : `${hours} hours left`;
  return `${Math.ceil(msLeft / (24 * kHour))} days left`;
}

/** The time left until a moment, or null when it is past or unreadable. */
export function timeLeftUntil(at: string | number | null, now: number): string | null {
  const ms = momentMs(at);
  return ms === null ? null : timeLeftText(ms - now);
}

/** The sale chip's text: the sale's own, and while its end lies ahead, the time left. */
export function saleChipText(sale: HomeSale, now: number): string {
  const left = timeLeftUntil(sale.endsAt, now);
  return left ? `${sale.text} · ${left}` : sale.text;
}

/** As many columns as cards, up to four. */
export function featuredColumns(cards: number): number {
  return Math.max(1, Math.min(4, cards));
}

export interface FeaturedCard {
  product: Product;
  /** The mark over the card: the featured entry's tag, else the product's tag or ribbon. */
  tag: string | null;
}

/** The home's featured products when it names any, else the store's featured ones (every product when none is), at most `count`. */
export function featuredCards(featured: readonly FeaturedProduct[], store: readonly Product[] | null, count: number): FeaturedCard[] {
  const mark = (p: Product) => p.tag ?? p.ribbon;
  if (featured.length > 0) return featured.slice(0, count).map((f) => ({ product: f.product, tag: f.tag ?? mark(f.product) }));
  const products = store ?? [];
  const picked = products.some((p) => p.featured) ? products.filter((p) => p.featured) : products;
  return picked.slice(0, count).map((product) => ({ product, tag: mark(product) }));
}
