// The money half of the store: token packs, codes, bonds, the checkout and the
// payment's status. The page never takes a payment itself; the server answers
// where the player pays and is asked afterwards how it went.
import type { JsonObject } from "../contract";
import type { ApiClient } from "./client";
import { ApiError, optional } from "./apiError";
import { answerCurrency, currentPackList, formatMoney, olderPackList, type PackList, type TokenPack } from "./packFormat";

const num = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);
const text = (v: unknown): string => (typeof v === "string" ? v : "");
const nonEmpty = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);

/**
 * The packs on sale: the current ones, else the older catalogue's, which only a
 * signed-in player may see.
 */
export async function tokenPacks(api: ApiClient, signedIn: boolean): Promise<PackList> {
  const current = await optional(() => api.req("GET", "/launcher/v2/token-packs"), null);
  if (current !== null) return currentPackList(current);
  if (!signedIn) throw new ApiError("Sign in to buy tokens.", 401);
  return olderPackList(await api.req("GET", "/auth/store"));
}

export interface CouponQuote {
  code: string;
  kind: "percent_off" | "bonus_tokens";
  percentOff: number;
  bonusTokens: number;
  listPriceCents: number;
  listPrice: string;
  priceCents: number;
  price: string;
  discountCents: number;
  discount: string;
  /** The tokens the player receives with the code. */
  tokens: number;
  message: string;
}

export function couponQuote(a: JsonObject): CouponQuote {
  return {
    code: text(a["code"]),
    kind: a["kind"] === "bonus_tokens" ? "bonus_tokens" : "percent_off",
    percentOff: num(a["percent_off"]) ?? 0,
    bonusTokens: num(a["bonus_tokens"]) ?? 0,
    listPriceCents: num(a["list_price_cents"]) ?? 0,
    listPrice: text(a["list_price"]),
    priceCents: num(a["price_cents"]) ?? 0,
    price: text(a["price"]),
    discountCents: num(a["discount_cents"]) ?? 0,
    discount: text(a["discount"]),
    tokens: num(a["tokens"]) ?? 0,
    message: text(a["message"]),
  };
}

export async function checkCoupon(api: ApiClient, code: string, packId: string | number): Promise<CouponQuote> {
  return couponQuote(await api.req("POST", "/auth/v2/coupons/check", { code: code.trim(), pack_id: Number(packId) }));
}

export interface CheckoutAnswer {
  /** The payment to watch, when the server made one. */
  sessionId: string | null;
  /** Where the player pays, when there is anywhere to go. */
  checkoutUrl: string | null;
  message: string;
}

function checkoutAnswer(a: JsonObject): CheckoutAnswer {
  return { sessionId: nonEmpty(a["session_id"]), checkoutUrl: nonEmpty(a["checkout_url"]), message: text(a["message"]) };
}

/** A money purchase of an older-catalogue product (or an older pack). */
export async function buyWithMoney(api: ApiClient, productId: string | number, accountId: number | string): Promise<CheckoutAnswer> {
  return checkoutAnswer(await api.req("POST", "/auth/store/buy", { product_id: productId, account_id: String(accountId) }));
}

export async function buyPack(api: ApiClient, pack: TokenPack, accountId: number, code: string | null): Promise<CheckoutAnswer> {
  if (pack.legacy) return buyWithMoney(api, pack.id, accountId);
  const body: JsonObject = { pack_id: Number(pack.id), account_id: accountId };
  if (code !== null && code.trim() !== "") body["code"] = code.trim();
  return checkoutAnswer(await api.req("POST", "/auth/v2/token-packs/buy", body));
}

export interface BondsOffer {
  currency: string;
  payments: boolean;
  priceCents: number;
  /** One bond's price as money text. */
  price: string;
  maxQuantity: number;
  presets: number[];
  /** Tokens a bond is redeemed for in game; null when the server does not say. */
  tokensPerBond: number | null;
  iconUrl: string | null;
}

export function bondsOffer(a: JsonObject): BondsOffer {
  const currency = answerCurrency(a["currency"]);
  const priceCents = num(a["price_cents"]) ?? 0;
  const presets = Array.isArray(a["presets"]) ? a["presets"].filter((p): p is number => Number.isInteger(p) && p > 0) : [];
  return {
    currency,
    payments: a["payments"] === true,
    priceCents,
    price: nonEmpty(a["price"]) ?? formatMoney(priceCents, currency),
    maxQuantity: Math.max(1, Math.floor(num(a["max_quantity"]) ?? 1)),
    presets,
    tokensPerBond: num(a["tokens_per_bond"]),
    iconUrl: nonEmpty(a["icon_url"]),
  };
}

/** The bonds offer; null when the server sells none. */
export async function bonds(api: ApiClient): Promise<BondsOffer | null> {
  const answer = await optional(() => api.req("GET", "/launcher/v2/bonds"), null);
  return answer && bondsOffer(answer);
}

export async function buyBonds(api: ApiClient, accountId: number, quantity: number): Promise<CheckoutAnswer> {
  return checkoutAnswer(await api.req("POST", "/auth/v2/bonds/buy", { account_id: accountId, quantity }));
}

/** Where a payment stands: "pending" until the server says otherwise. */
export async function purchaseStatus(api: ApiClient, sessionId: string): Promise<string> {
  const answer = await api.req("GET", `/auth/store/status?session=${encodeURIComponent(sessionId)}`);
  return nonEmpty(answer["status"]) ?? "pending";
}
