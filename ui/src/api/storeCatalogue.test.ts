import { describe, expect, it } from "vitest";
import { ApiError } from "./apiError";
import { createApiClient } from "./client";
import { currentStore, legacyProduct, olderStore, productFromServer } from "./storeCatalogue";
import { buyWithTokens, storeCatalogue } from "./storeCalls";

const kLantern = {
  id: "wisp-lantern",
  title: "Wisp lantern",
  category: "pets",
  description: "A lantern with a **wisp** inside.",
  price_tokens: 800,
  price_now_tokens: 600,
  sale_price_tokens: 600,
  percent_off: 25,
  sale_ends_at: "2026-12-20T00:00:00Z",
  tag: "Pet",
  ribbon: "Glows in the dark",
  featured: true,
  stock_left: 12,
  limited: true,
  available_until: "2026-12-18T00:00:00Z",
  limit_per_account: 2,
  max_quantity: 3,
  media: ["/m/lantern.png", "/m/other.png"],
  renders: { icon: "/r/icon.png", item: "/launcher/v2/render/4160/item.png" },
  try_on: { obj: 4160, use_anim: 812, render: "lantern glow" },
  grants: [{ type: "item", obj: 9999 }],
};

describe("a product of the current catalogue", () => {
  it("takes every field from the server's product", () => {
    expect(productFromServer(kLantern)).toEqual({
      id: "wisp-lantern",
      title: "Wisp lantern",
      category: "pets",
      description: "A lantern with a **wisp** inside.",
      priceTokens: 600,
      onSale: true,
      wasTokens: 800,
      percentOff: 25,
      saleEndsAt: "2026-12-20T00:00:00Z",
      tag: "Pet",
      ribbon: "Glows in the dark",
      featured: true,
      stockLeft: 12,
      limited: true,
      endsAt: "2026-12-18T00:00:00Z",
      limitPerAccount: 2,
      maxQuantity: 3,
      mediaUrl: "/m/lantern.png",
      iconUrl: "/r/icon.png",
      renders: { item: "/launcher/v2/render/4160/item.png" },
      objId: 4160,
      useAnim: 812,
      recipe: "lantern glow",
      minRank: null,
      legacy: false,
      money: null,
      wasMoney: null,
    });
  });

  it("has the defaults of a bare product", () => {
    const p = productFromServer({ id: 7, title: "Scroll", category: "misc", price_tokens: 50 });
    expect(p).toMatchObject({ id: 7, description: "", priceTokens: 50, onSale: false, wasTokens: null, percentOff: 0, tag: null, stockLeft: null });
    expect(p).toMatchObject({ limited: false, endsAt: null, maxQuantity: 1, mediaUrl: null, iconUrl: null, renders: { item: null }, objId: null, useAnim: -1, recipe: "" });
  });

  it.each([
    ["a sale price with a current price not below the list price", { sale_price_tokens: 800, price_now_tokens: 800 }, false, 800],
    ["a lower current price without a sale price", { sale_price_tokens: null, price_now_tokens: 600 }, false, 600],
    ["a sale price and a lower current price", { sale_price_tokens: 600, price_now_tokens: 600 }, true, 600],
  ])("is on sale only with both: %s", (_name, fields, onSale, price) => {
    const p = productFromServer({ price_tokens: 800, percent_off: 25, sale_ends_at: "x", ...fields });
    expect(p.onSale).toBe(onSale);
    expect(p.priceTokens).toBe(price);
    expect(p.percentOff).toBe(onSale ? 25 : 0);
    expect(p.wasTokens).toBe(onSale ? 800 : null);
    expect(p.saleEndsAt).toBe(onSale ? "x" : null);
  });

  it.each<[string, Record<string, unknown>, Partial<ReturnType<typeof productFromServer>>]>([
    ["New wins over the tag", { new: true, tag: "Pet" }, { tag: "New" }],
    ["at least one per order", { max_quantity: 0 }, { maxQuantity: 1 }],
    ["limited only when true", { limited: "yes" }, { limited: false }],
    ["media for an image kind of media", { image_kind: "media", media: ["/a.png"] }, { mediaUrl: "/a.png" }],
    ["no media for another image kind", { image_kind: "icon", media: ["/a.png"] }, { mediaUrl: null }],
    ["the icon address before the icon render", { icon_url: "/i.png", renders: { icon: "/r.png" } }, { iconUrl: "/i.png" }],
    ["the icon render without an icon address", { renders: { icon: "/r.png" } }, { iconUrl: "/r.png" }],
    ["the first item grant that has an object", { grants: [{ type: "tokens", amount: 5 }, { type: "item" }, { type: "item", obj: 42 }, { type: "item", obj: 43 }] }, { objId: 42 }],
    ["try-on before the grants", { try_on: { obj: 5 }, grants: [{ type: "item", obj: 42 }] }, { objId: 5, useAnim: -1, recipe: "" }],
    ["a minimum rank", { min_rank: "Moorwarden" }, { minRank: "Moorwarden" }],
  ])("%s", (_name, fields, expected) => {
    expect(productFromServer({ id: "p", price_tokens: 1, ...fields })).toMatchObject(expected);
  });
});

describe("the current catalogue", () => {
  it("sorts the ranks from the lowest minimum and keeps the rest as sent", () => {
    const store = currentStore({
      categories: [{ id: "pets", name: "Pets" }, { id: 3, name: "Bundles" }],
      products: [kLantern],
      donator_ranks: [
        { name: "High", min_cents: 10000, min: "£100.00", colour: "d86bff", sprite_id: null },
        { name: "Low", min_cents: 1000, min: "£10.00", colour: "7fd36b", sprite_id: "2202" },
      ],
      donator_benefits: [{ text: "Coloured name", values: [true, false] }, { text: "Bank slots", values: ["+20", 7] }],
    });
    expect(store.source).toBe("v2");
    expect(store.donatorRanks.map((r) => r.name)).toEqual(["Low", "High"]);
    expect(store.donatorBenefits).toEqual([
      { text: "Coloured name", values: [true, false] },
      { text: "Bank slots", values: ["+20", "7"] },
    ]);
    expect(store.categories).toEqual([{ id: "pets", name: "Pets" }, { id: "3", name: "Bundles" }]);
    expect(store.products).toHaveLength(1);
    expect([store.payments, store.testPurchases, store.admin]).toEqual([true, false, false]);
  });

  it("has no benefits when the server sends none", () => {
    expect(currentStore({ products: [] }).donatorBenefits).toEqual([]);
  });
});

describe("the older catalogue", () => {
  const answer = {
    payments: false,
    test_purchases: true,
    admin: true,
    items: [
      { id: 11, name: "Rimewood bow", description: "Cold to the touch.", category: "Weapons", price: "€4,99", was: "€6,99", percent_off: 28, min_rank: "Lanternbearer", obj_id: 4200, use_anim: 426, render: "bow" },
      { id: 12, name: "1,000 tokens", category: "Tokens", price: "€9.99", obj_id: -1, count: 1000 },
      { id: 13, name: "Hood", category: "", price: "€2.00", obj_id: 0 },
      { id: 14, name: "Cape", category: "Cosmetics", price: "€3.00", obj_id: 4300 },
      { id: 15, name: "Spare bow", category: "Weapons", price: "€1.00", obj_id: 4201 },
    ],
  };

  it("keeps the items with an object id of 0 or more as money products", () => {
    const store = olderStore(answer);
    expect(store.source).toBe("v1");
    expect(store.products.map((p) => p.title)).toEqual(["Rimewood bow", "Hood", "Cape", "Spare bow"]);
    expect(store.products[0]).toMatchObject({
      id: 11,
      description: "Cold to the touch.",
      category: "Weapons",
      priceTokens: null,
      money: "€4,99",
      wasMoney: "€6,99",
      percentOff: 28,
      minRank: "Lanternbearer",
      objId: 4200,
      useAnim: 426,
      recipe: "bow",
      maxQuantity: 1,
      legacy: true,
    });
    expect(store.products[1]!.category).toBe("Items");
    expect([store.payments, store.testPurchases, store.admin]).toEqual([false, true, true]);
    expect(store.donatorRanks).toEqual([]);
  });

  it("names each distinct non-empty category once, in order of first appearance", () => {
    expect(olderStore(answer).categories).toEqual([
      { id: "Weapons", name: "Weapons" },
      { id: "Tokens", name: "Tokens" },
      { id: "Cosmetics", name: "Cosmetics" },
    ]);
  });

  it("has an empty recipe and no former price when the item lacks them", () => {
    expect(legacyProduct({ id: 1, name: "x", price: "€1.00", obj_id: 1 })).toMatchObject({ recipe: "", wasMoney: null, useAnim: -1, percentOff: 0 });
  });
});

describe("store calls", () => {
  const calls: string[] = [];
  const serving = (table: Record<string, [number, string]>) =>
    createApiClient(async (method, path) => {
      calls.push(`${method} ${path}`);
      const [status, body] = table[`${method} ${path}`] ?? [404, "Not Found"];
      return { status, body };
    });

  it("prefers the current catalogue", async () => {
    calls.length = 0;
    const api = serving({ "GET /launcher/v2/store": [200, JSON.stringify({ products: [kLantern] })] });
    expect((await storeCatalogue(api, false)).source).toBe("v2");
    expect(calls).toEqual(["GET /launcher/v2/store"]);
  });

  it("falls back to the older catalogue when signed in", async () => {
    const api = serving({ "GET /auth/store": [200, JSON.stringify({ items: [], payments: true })] });
    expect((await storeCatalogue(api, true)).source).toBe("v1");
  });

  it("fails as a 401 without asking for the older catalogue when signed out", async () => {
    calls.length = 0;
    const error = await storeCatalogue(serving({}), false).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiError);
    expect((error as ApiError).message).toBe("Sign in to see the store.");
    expect((error as ApiError).status).toBe(401);
    expect(calls).toEqual(["GET /launcher/v2/store"]);
  });

  it("passes on a failure that is not an absent feature", async () => {
    const api = serving({ "GET /launcher/v2/store": [500, '{"error":"The moor is flooded."}'] });
    await expect(storeCatalogue(api, true)).rejects.toThrow("The moor is flooded.");
  });

  it("buys with tokens and reads the answer", async () => {
    let sent: unknown;
    const api = createApiClient(async (_m, _p, body) => {
      sent = body;
      return { status: 200, body: JSON.stringify({ order_id: 17, tokens: 400, price_tokens: 600, message: "On its way." }) };
    });
    expect(await buyWithTokens(api, "wisp-lantern", 100002, 2)).toEqual({ orderId: "17", tokens: 400, paidTokens: null, priceTokens: 600, message: "On its way." });
    expect(sent).toEqual({ product_id: "wisp-lantern", account_id: 100002, quantity: 2 });
  });
});
