// The Trading Post's calls of the page API client: open offers (searchable by item
// name) and the latest trades. Members the server leaves out or sends in the
// wrong type take a harmless default, so that one odd row cannot break a list.
import type { ApiClient } from "./client";

export interface Offer {
  obj: number;
  item: string;
  /** Coins each. */
  price: number;
  quantity: number;
  seller: string;
  sellerOnline: boolean;
  /** Milliseconds since the epoch. */
  listedAt: number;
  kind: "buy" | "sell";
}

export interface Trade {
  obj: number;
  item: string;
  quantity: number;
  /** Coins each. */
  price: number;
  seller: string;
  buyer: string;
  /** Milliseconds since the epoch. */
  tradedAt: number;
  /** "buy" when a buy offer was filled. */
  side: "buy" | "sell";
}

type Json = Record<string, unknown>;

const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const str = (v: unknown) => (typeof v === "string" ? v : "");
const records = (v: unknown): Json[] => (Array.isArray(v) ? v.filter((r): r is Json => !!r && typeof r === "object" && !Array.isArray(r)) : []);

export function asOffer(r: Json): Offer {
  return {
    obj: num(r["obj"]),
    item: str(r["item"]),
    price: num(r["price"]),
    quantity: num(r["quantity"]),
    seller: str(r["seller"]),
    sellerOnline: r["seller_online"] === true,
    listedAt: num(r["listed_at"]),
    kind: r["kind"] === "buy" ? "buy" : "sell",
  };
}

export function asTrade(r: Json): Trade {
  return {
    obj: num(r["obj"]),
    item: str(r["item"]),
    quantity: num(r["quantity"]),
    price: num(r["price"]),
    seller: str(r["seller"]),
    buyer: str(r["buyer"]),
    tradedAt: num(r["traded_at"]),
    side: r["side"] === "buy" ? "buy" : "sell",
  };
}

/** The path of the offers call: every kind, and the trimmed search when there is one. */
export function offersPath(search: string): string {
  const q = search.trim();
  return q === "" ? "/launcher/trading-post/offers?kind=all" : `/launcher/trading-post/offers?kind=all&q=${encodeURIComponent(q)}`;
}

export async function tradingPostOffers(api: ApiClient, search: string): Promise<Offer[]> {
  return records((await api.req("GET", offersPath(search)))["offers"]).map(asOffer);
}

export async function tradingPostRecent(api: ApiClient): Promise<Trade[]> {
  return records((await api.req("GET", "/launcher/trading-post/recent"))["trades"]).map(asTrade);
}
