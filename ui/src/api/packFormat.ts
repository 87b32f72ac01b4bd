// Money and token packs as the page holds them: both pack generations (the current
// packs and the older catalogue's negative-id items) read into one form.
import type { JsonObject } from "../contract";

export interface TokenPack {
  /** Text for current packs; the older catalogue's id as it came. */
  id: string | number;
  tokens: number;
  bonus: number;
  total: number;
  priceCents: number;
  price: string;
  wasCents: number | null;
  wasPrice: string | null;
  percentOff: number;
  tag: string | null;
  ribbon: string | null;
  artUrl: string | null;
  legacy: boolean;
}

export interface PackList {
  payments: boolean;
  testPurchases: boolean;
  /** What the page's own sums (price per 1,000 tokens, a sale's saving) are written in. */
  currency: string;
  packs: TokenPack[];
}

const num = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);
const str = (v: unknown): string | null => (typeof v === "string" ? v : null);
const nonEmpty = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);
const objects = (v: unknown): JsonObject[] => (Array.isArray(v) ? v.filter((x): x is JsonObject => !!x && typeof x === "object") : []);

/** The currency of an answer: its `currency` in upper case, EUR when absent. */
export function answerCurrency(v: unknown): string {
  return typeof v === "string" && v.trim() !== "" ? v.trim().toUpperCase() : "EUR";
}

export function moneyPrefix(currency: string): string {
  switch (currency.toUpperCase()) {
    case "EUR":
      return "€";
    case "USD":
      return "$";
    case "GBP":
      return "£";
    default:
      return `${currency.toUpperCase()} `;
  }
}

/** An amount in cents as money: "€9.99", "$1.00", "CHF 12.50". */
export function formatMoney(cents: number, currency = "EUR"): string {
  return moneyPrefix(currency) + (cents / 100).toFixed(2);
}

/**
 * An older catalogue's money text as cents: only digits, points and commas are kept,
 * the first comma is a decimal point. "€4,99" is 499; text without a number is 0.
 */
export function moneyTextCents(text: string): number {
  const kept = text.replace(/[^0-9.,]/g, "").replace(",", ".");
  const value = parseFloat(kept);
  return Number.isFinite(value) ? Math.round(value * 100) : 0;
}

/** A current pack of "/launcher/v2/token-packs" (or the home's featured packs). */
export function currentPack(p: JsonObject, currency: string): TokenPack {
  const tokens = num(p["tokens"]) ?? 0;
  const bonus = num(p["bonus_tokens"]) ?? 0;
  const priceCents = num(p["price_cents"]) ?? 0;
  const wasCents = num(p["was_price_cents"]);
  return {
    id: String(p["id"] ?? ""),
    tokens,
    bonus,
    total: num(p["total_tokens"]) ?? tokens + bonus,
    priceCents,
    price: nonEmpty(p["price"]) ?? formatMoney(priceCents, currency),
    wasCents,
    wasPrice: nonEmpty(p["was_price"]) ?? (wasCents !== null ? formatMoney(wasCents, currency) : null),
    percentOff: num(p["percent_off"]) ?? 0,
    tag: nonEmpty(p["tag"]),
    ribbon: nonEmpty(p["ribbon"]),
    artUrl: nonEmpty(p["art_url"]),
    legacy: false,
  };
}

/** An older catalogue item with a negative `obj_id`: a pack priced in money text. */
export function olderPack(item: JsonObject): TokenPack {
  const count = num(item["count"]) ?? 0;
  const price = str(item["price"]) ?? "";
  const was = nonEmpty(item["was"]);
  const id = item["id"];
  return {
    id: typeof id === "number" || typeof id === "string" ? id : "",
    tokens: count,
    bonus: 0,
    total: count,
    priceCents: num(item["price_cents"]) ?? moneyTextCents(price),
    price,
    wasCents: was !== null ? moneyTextCents(was) : null,
    wasPrice: was,
    percentOff: num(item["percent_off"]) ?? 0,
    tag: null,
    ribbon: null,
    artUrl: null,
    legacy: true,
  };
}

/** The answer of the current packs call (or the home's `featured_packs`). */
export function currentPackList(answer: JsonObject): PackList {
  const currency = answerCurrency(answer["currency"]);
  const payments = answer["payments"] === true;
  return { payments, testPurchases: !payments, currency, packs: objects(answer["packs"]).map((p) => currentPack(p, currency)) };
}

/** The currency an older price text is written in, by its sign; EUR when it shows none. */
export function currencyOfText(text: string): string {
  if (text.includes("$")) return "USD";
  if (text.includes("£")) return "GBP";
  const code = /[A-Z]{3}/.exec(text);
  return code ? code[0] : "EUR";
}

/** The older catalogue's packs: its items with a negative `obj_id`. */
export function olderPackList(answer: JsonObject): PackList {
  const packs = objects(answer["items"])
    .filter((item) => (num(item["obj_id"]) ?? 0) < 0)
    .map(olderPack);
  return {
    payments: answer["payments"] === true,
    testPurchases: answer["test_purchases"] === true,
    currency: currencyOfText(packs[0]?.price ?? ""),
    packs,
  };
}
