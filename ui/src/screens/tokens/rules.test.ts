import { describe, expect, it } from "vitest";
import { currentPack } from "../../api/packFormat";
import type { DonatorRank } from "../../api/storeCatalogue";
import { firstPick, packArt, packDiscount, pricePer1000, projection, saleSaving } from "./rules";

const pack = (fields: Record<string, unknown>) => currentPack({ id: 1, tokens: 1000, price_cents: 999, ...fields }, "EUR");

describe("a pack card's sums", () => {
  it.each([
    ["the pack's own percent", { percent_off: 15, was_price_cents: 2000 }, 15],
    ["else from the former price, rounded", { price_cents: 2199, was_price_cents: 2499 }, 12],
    ["none without either", {}, 0],
  ])("discount: %s", (_name, fields, percent) => {
    expect(packDiscount(pack(fields))).toBe(percent);
  });

  it.each([
    [{ tokens: 1000, bonus_tokens: 100, price_cents: 999 }, 908],
    [{ tokens: 500, price_cents: 499 }, 998],
    [{ tokens: 2500, bonus_tokens: 350, price_cents: 2199 }, 772],
    [{ tokens: 0, price_cents: 99 }, null],
  ])("price per 1,000 tokens of %j", (fields, cents) => {
    expect(pricePer1000(pack(fields))).toBe(cents);
  });

  it("saves the difference to the former price", () => {
    expect(saleSaving(pack({ price_cents: 2199, was_price_cents: 2499 }))).toBe(300);
    expect(saleSaving(pack({}))).toBeNull();
  });

  it.each([
    [[{}, { tag: "Popular" }, { ribbon: "Best value" }, { ribbon: "Hoard" }], 2],
    [[{}, { tag: "Popular" }, { tag: "TEST" }], 1],
    [[{}, {}], 0],
  ])("picks the first with a ribbon, else a tag, else the first", (fields, index) => {
    const packs = fields.map((f, i) => pack({ id: i, ...f }));
    expect(firstPick(packs)).toBe(packs[index]);
    expect(firstPick([])).toBeNull();
  });

  it("draws the pack's own art, else the built-in one of its place up to the sixth", () => {
    expect(packArt(pack({ art_url: "/own.png" }), 0)).toBe("/own.png");
    expect([0, 5, 8].map((i) => packArt(pack({}), i))).toEqual(["/assets/tokens/pack-1.png", "/assets/tokens/pack-6.png", "/assets/tokens/pack-6.png"]);
  });
});

describe("the donator rank projection", () => {
  const rank = (name: string, min_cents: number): DonatorRank => ({ name, min_cents, min: `£${(min_cents / 100).toFixed(2)}`, colour: "ff981f", sprite_id: null });
  const ranks = [rank("Friend", 1), rank("Lantern", 1000), rank("Warden", 2500)];

  it.each([
    ["a pack that crosses a minimum takes the character there", 500, 999, { kind: "reaches", rank: ranks[1] }],
    ["from nothing the first rank", 0, 499, { kind: "reaches", rank: ranks[0] }],
    ["short of the next rank says what is missing", 1000, 999, { kind: "next", rank: ranks[2], missing: "£5.01" }],
    ["exactly reaching a minimum counts", 1501, 999, { kind: "reaches", rank: ranks[2] }],
    ["the highest rank has nothing more to say", 3000, 999, null],
  ])("%s", (_name, donated, price, want) => {
    expect(projection(ranks, donated, price)).toEqual(want);
  });
});
