// The store catalogue's calls of the page API client.
import type { ApiClient } from "./client";
import { ApiError, optional } from "./apiError";
import { currentStore, olderStore, type StoreRecord } from "./storeCatalogue";

export const kSignInForStore = "Sign in to see the store.";

/**
 * The current catalogue, else the older one. The older one belongs to an account, so
 * without a sign-in it fails as a 401 would, without asking.
 */
export async function storeCatalogue(api: ApiClient, signedIn: boolean): Promise<StoreRecord> {
  const current = await optional(() => api.req("GET", "/launcher/v2/store"), null);
  if (current !== null) return currentStore(current);
  if (!signedIn) throw new ApiError(kSignInForStore, 401);
  return olderStore(await api.req("GET", "/auth/store"));
}

export interface TokenPurchase {
  orderId: string | null;
  tokens: number | null;
  paidTokens: number | null;
  priceTokens: number | null;
  message: string;
}

const numberOrNull = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : null);

export async function buyWithTokens(api: ApiClient, productId: string | number, accountId: number, quantity: number): Promise<TokenPurchase> {
  const answer = await api.req("POST", "/auth/v2/store/buy", { product_id: productId, account_id: accountId, quantity });
  const order = answer["order_id"];
  return {
    orderId: typeof order === "string" || typeof order === "number" ? String(order) : null,
    tokens: numberOrNull(answer["tokens"]),
    paidTokens: numberOrNull(answer["paid_tokens"]),
    priceTokens: numberOrNull(answer["price_tokens"]),
    message: typeof answer["message"] === "string" ? answer["message"] : "",
  };
}
