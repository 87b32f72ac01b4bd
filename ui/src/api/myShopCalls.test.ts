import { describe, expect, it } from "vitest";
import { momentMs, shopCard, tierOf } from "./myShopCalls";

describe("a personal shop card", () => {
  it.each([
    ["rare", 10, "rare"],
    ["uncommon", 80, "uncommon"],
    [undefined, 30, "uncommon"],
    [undefined, 50, "rare"],
    [undefined, 49, "uncommon"],
    [undefined, 25, "uncommon"],
    [undefined, 24, "common"],
    ["legendary", 60, "rare"],
    [null, 0, "common"],
  ])("tier %s with %i%% off is %s", (named, percent, tier) => {
    expect(tierOf(named, percent)).toBe(tier);
  });

  it("reads a face-down card with every default", () => {
    expect(shopCard({ slot: 2 })).toEqual({
      slot: 2,
      revealed: false,
      bought: false,
      tier: "common",
      listTokens: 0,
      percentOff: 0,
      priceTokens: 0,
      product: null,
      obj: null,
      items: [],
      cosmetic: null,
      pictureUrl: null,
      title: "",
    });
  });

  it("reads a bundle's items, and true only for true", () => {
    const c = shopCard({ slot: 0, revealed: "yes", bought: 1, bundle: { items: [{ obj: 7, count: 250, name: "Raw trout", noted: true, icon_url: "/t.png" }, { name: "Moor tea" }] } });
    expect([c.revealed, c.bought]).toEqual([false, false]);
    expect(c.items).toEqual([
      { obj: 7, count: 250, name: "Raw trout", noted: true, cosmetic: false, iconUrl: "/t.png" },
      { obj: null, count: 1, name: "Moor tea", noted: false, cosmetic: false, iconUrl: null },
    ]);
  });

  it.each([
    ["its own title", { title: "Own", product: { id: "p", title: "Product" }, item: { obj: 1, name: "Item" } }, "Own"],
    ["else the product's", { product: { id: "p", title: "Product" }, item: { obj: 1, name: "Item" } }, "Product"],
    ["else the item's name", { item: { obj: 1, name: "Item" } }, "Item"],
    ["else nothing", { cosmetic: {} }, ""],
  ])("takes %s as the title", (_name, fields, title) => {
    expect(shopCard({ slot: 0, ...fields }).title).toBe(title);
  });

  it("converts the product as the store does and keeps the item and cosmetic", () => {
    const c = shopCard({ slot: 1, product: { id: "lamp", title: "Lamp", price_tokens: 150, min_rank: "Moorwarden" }, item: { obj: 4501 }, cosmetic: { icon_url: "/c.png" }, picture_url: "/p.png" });
    expect(c.product).toMatchObject({ id: "lamp", priceTokens: 150, minRank: "Moorwarden" });
    expect([c.obj, c.cosmetic, c.pictureUrl]).toEqual([4501, { iconUrl: "/c.png" }, "/p.png"]);
  });

  it.each([
    ["2026-12-17T09:00:00Z", Date.parse("2026-12-17T09:00:00Z")],
    [1_800_000_000_000, 1_800_000_000_000],
    ["soon", null],
    [null, null],
  ])("reads the moment %j", (v, ms) => {
    expect(momentMs(v)).toBe(ms);
  });
});
