import { describe, expect, it } from "vitest";
import { currencyOfText, currentPackList, formatMoney, moneyTextCents, olderPackList } from "./packFormat";

describe("money", () => {
  it.each([
    [999, "EUR", "€9.99"],
    [100, "usd", "$1.00"],
    [2500, "GBP", "£25.00"],
    [1250, "CHF", "CHF 12.50"],
    [5, "EUR", "€0.05"],
    [0, "EUR", "€0.00"],
  ])("%i cents in %s reads %s", (cents, currency, text) => {
    expect(formatMoney(cents, currency)).toBe(text);
  });

  it.each([
    ["a decimal comma", "€4,99", 499],
    ["a decimal point", "$12.50", 1250],
    ["a code before the amount", "EUR 7", 700],
    ["only the first comma is a point", "4,99,1", 499],
    ["no number at all", "free", 0],
  ])("an older price text with %s", (_name, text, cents) => {
    expect(moneyTextCents(text)).toBe(cents);
  });

  it.each([
    ["€4,99", "EUR"],
    ["$5.00", "USD"],
    ["£3.50", "GBP"],
    ["CHF 5.00", "CHF"],
    ["4.99", "EUR"],
  ])("the currency of %s is %s", (text, currency) => {
    expect(currencyOfText(text)).toBe(currency);
  });
});

describe("current packs", () => {
  it("reads every field, filling the price texts in the answer's currency", () => {
    const list = currentPackList({
      currency: "gbp",
      payments: true,
      packs: [
        { id: 3, tokens: 2500, bonus_tokens: 350, price_cents: 2199, was_price_cents: 2499, percent_off: 12, tag: "Popular", ribbon: "Best value", art_url: "/a.png" },
        { id: 4, tokens: 500, bonus_tokens: 50, total_tokens: 600, price_cents: 499, price: "£4.99 only", was_price: "£6" },
      ],
    });
    expect(list).toMatchObject({ payments: true, testPurchases: false, currency: "GBP" });
    expect(list.packs[0]).toEqual({
      id: "3",
      tokens: 2500,
      bonus: 350,
      total: 2850,
      priceCents: 2199,
      price: "£21.99",
      wasCents: 2499,
      wasPrice: "£24.99",
      percentOff: 12,
      tag: "Popular",
      ribbon: "Best value",
      artUrl: "/a.png",
      legacy: false,
    });
    // The server's own totals and texts win over the page's sums.
    expect(list.packs[1]).toMatchObject({ total: 600, price: "£4.99 only", wasCents: null, wasPrice: "£6", percentOff: 0, tag: null, legacy: false });
  });

  it("takes test purchases when payments are off, in euros when no currency is named", () => {
    const list = currentPackList({ payments: false, packs: [{ id: 1, tokens: 100, price_cents: 99 }, "junk"] });
    expect(list).toMatchObject({ payments: false, testPurchases: true, currency: "EUR" });
    expect(list.packs).toHaveLength(1);
    expect(list.packs[0]).toMatchObject({ bonus: 0, total: 100, price: "€0.99" });
  });
});

describe("older packs", () => {
  const answer = {
    payments: false,
    test_purchases: true,
    admin: true,
    items: [
      { id: 11, name: "Rimewood bow", price: "€12,00", obj_id: 861 },
      { id: -1, name: "500 tokens", count: 500, price: "€4,99", obj_id: -1 },
      { id: "p2", name: "1,200 tokens", count: 1200, price: "€9,99", price_cents: 950, was: "€11,99", percent_off: 17, obj_id: -2 },
    ],
  };

  it("are the items with a negative obj_id, priced from their money text", () => {
    const list = olderPackList(answer);
    expect(list).toMatchObject({ payments: false, testPurchases: true, currency: "EUR" });
    expect(list.packs.map((p) => p.id)).toEqual([-1, "p2"]);
    expect(list.packs[0]).toEqual({
      id: -1,
      tokens: 500,
      bonus: 0,
      total: 500,
      priceCents: 499,
      price: "€4,99",
      wasCents: null,
      wasPrice: null,
      percentOff: 0,
      tag: null,
      ribbon: null,
      artUrl: null,
      legacy: true,
    });
    // price_cents, when given, wins over the text.
    expect(list.packs[1]).toMatchObject({ priceCents: 950, wasCents: 1199, wasPrice: "€11,99", percentOff: 17 });
  });
});
