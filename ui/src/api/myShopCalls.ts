// The personal shop's calls: the player's face-down offers, revealing, buying and
// the one re-roll per shop.
import type { JsonObject } from "../contract";
import type { ApiClient } from "./client";
import { optional } from "./apiError";
import { productFromServer, type Product } from "./storeCatalogue";

export type Tier = "common" | "uncommon" | "rare";

export interface ShopItem {
  obj: number | null;
  count: number;
  name: string;
  noted: boolean;
  cosmetic: boolean;
  iconUrl: string | null;
}

export interface ShopCard {
  slot: number;
  revealed: boolean;
  bought: boolean;
  tier: Tier;
  listTokens: number;
  percentOff: number;
  priceTokens: number;
  product: Product | null;
  /** The single game item the card offers. */
  obj: number | null;
  /** A bundle's items; empty for anything else. */
  items: ShopItem[];
  cosmetic: { iconUrl: string | null } | null;
  pictureUrl: string | null;
  title: string;
}

export interface MyShop {
  /** When the offers expire, in ms since the epoch. */
  endsAt: number | null;
  cards: ShopCard[];
}

export interface RerollInfo {
  enabled: boolean;
  priceTokens: number;
  used: boolean;
}

const obj = (v: unknown): JsonObject | null => (v && typeof v === "object" && !Array.isArray(v) ? (v as JsonObject) : null);
const num = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);
const nonEmpty = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);

/** A tier named by the server, else the one its discount earns. */
export function tierOf(named: unknown, percentOff: number): Tier {
  if (named === "rare" || named === "uncommon" || named === "common") return named;
  if (percentOff >= 50) return "rare";
  if (percentOff >= 25) return "uncommon";
  return "common";
}

/** A moment as ms since the epoch: ISO text or a number of ms. */
export function momentMs(v: unknown): number | null {
  if (typeof v === "number" && Number.isFinite(v)) return v;
  if (typeof v !== "string" || v === "") return null;
  const ms = Date.parse(v);
  return Number.isNaN(ms) ? null : ms;
}

function shopItem(v: unknown): ShopItem {
  const i = obj(v) ?? {};
  return {
    obj: num(i["obj"]),
    count: num(i["count"]) ?? 1,
    name: typeof i["name"] === "string" ? i["name"] : "",
    noted: i["noted"] === true,
    cosmetic: i["cosmetic"] === true,
    iconUrl: nonEmpty(i["icon_url"]),
  };
}

export function shopCard(v: unknown): ShopCard {
  const c = obj(v) ?? {};
  const percentOff = num(c["percent_off"]) ?? 0;
  const product = obj(c["product"]) ? productFromServer(c["product"]) : null;
  const item = obj(c["item"]);
  const bundle = obj(c["bundle"]);
  const cosmetic = obj(c["cosmetic"]);
  return {
    slot: num(c["slot"]) ?? 0,
    revealed: c["revealed"] === true,
    bought: c["bought"] === true,
    tier: tierOf(c["tier"], percentOff),
    listTokens: num(c["list_tokens"]) ?? 0,
    percentOff,
    priceTokens: num(c["price_tokens"]) ?? 0,
    product,
    obj: item ? num(item["obj"]) : null,
    items: Array.isArray(bundle?.["items"]) ? (bundle["items"] as unknown[]).map(shopItem) : [],
    cosmetic: cosmetic ? { iconUrl: nonEmpty(cosmetic["icon_url"]) } : null,
    pictureUrl: nonEmpty(c["picture_url"]),
    title: nonEmpty(c["title"]) ?? (product?.title || null) ?? (item && nonEmpty(item["name"])) ?? "",
  };
}

/** The player's shop; null when the server has none or has it switched off. */
export async function myShop(api: ApiClient): Promise<MyShop | null> {
  const answer = await optional(() => api.req("GET", "/auth/v2/my-shop"), null);
  if (answer === null || answer["enabled"] === false) return null;
  return {
    endsAt: momentMs(answer["ends_at"]),
    cards: Array.isArray(answer["cards"]) ? answer["cards"].map(shopCard) : [],
  };
}

export async function revealMyShop(api: ApiClient, slot: number): Promise<ShopCard> {
  return shopCard((await api.req("POST", "/auth/v2/my-shop/reveal", { slot }))["card"]);
}

export interface MyShopPurchase {
  orderId: string | null;
  tokens: number | null;
  paidTokens: number | null;
  priceTokens: number | null;
  message: string;
  card: ShopCard | null;
}

export async function buyMyShop(api: ApiClient, slot: number, accountId: number): Promise<MyShopPurchase> {
  const a = await api.req("POST", "/auth/v2/my-shop/buy", { slot, account_id: accountId });
  const order = a["order_id"];
  return {
    orderId: typeof order === "string" || typeof order === "number" ? String(order) : null,
    tokens: num(a["tokens"]),
    paidTokens: num(a["paid_tokens"]),
    priceTokens: num(a["price_tokens"]),
    message: typeof a["message"] === "string" ? a["message"] : "",
    card: obj(a["card"]) ? shopCard(a["card"]) : null,
  };
}

/** The re-roll on offer; null when the server has none. */
export async function myShopReroll(api: ApiClient): Promise<RerollInfo | null> {
  const a = await optional(() => api.req("GET", "/auth/v2/my-shop/reroll"), null);
  return a && { enabled: a["enabled"] === true, priceTokens: num(a["price_tokens"]) ?? 0, used: a["used"] === true };
}

export async function rerollMyShop(api: ApiClient): Promise<{ tokens: number | null; paidTokens: number | null; priceTokens: number | null }> {
  const a = await api.req("POST", "/auth/v2/my-shop/reroll", {});
  return { tokens: num(a["tokens"]), paidTokens: num(a["paid_tokens"]), priceTokens: num(a["price_tokens"]) };
}
