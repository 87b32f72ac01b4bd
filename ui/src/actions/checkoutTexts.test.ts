import { describe, expect, it } from "vitest";
import type { CouponQuote } from "../api/checkoutCalls";
import { currentPack } from "../api/packFormat";
import { bondsBody, bondsName, codeLine, packAmount, packBody, packPrice } from "./checkoutTexts";

const pack = currentPack({ id: 2, tokens: 1000, bonus_tokens: 100, price_cents: 999 }, "EUR");
const quote = (q: Partial<CouponQuote>): CouponQuote => ({
  code: "MOOR20",
  kind: "percent_off",
  percentOff: 20,
  bonusTokens: 0,
  listPriceCents: 999,
  listPrice: "€9.99",
  priceCents: 799,
  price: "€7.99",
  discountCents: 200,
  discount: "€2.00",
  tokens: 1100,
  message: "",
  ...q,
});
const percent = quote({});
const bonus = quote({ code: "EXTRA", kind: "bonus_tokens", percentOff: 0, bonusTokens: 1500, priceCents: 999, price: "€9.99", discountCents: 0, tokens: 2600 });

describe("the pack's amount, price and code line", () => {
  it.each([
    ["without a code", null, "1,100 tokens", "€9.99", ""],
    ["with a percent code", percent, "1,100 tokens", "€7.99", "\nCode MOOR20: 20% off (was €9.99)."],
    ["with a bonus code", bonus, "2,600 tokens", "€9.99", "\nCode EXTRA: +1,500 bonus tokens."],
  ])("%s", (_name, q, amount, price, line) => {
    expect(packAmount(pack, q)).toBe(amount);
    expect(packPrice(pack, q)).toBe(price);
    expect(codeLine(q)).toBe(line);
  });
});

describe("the checkout dialog's body", () => {
  it("with payments names the price, the code and where the rank goes", () => {
    expect(packBody(true, pack, percent, "Wrenna")).toBe(
      "Buy 1,100 tokens for €7.99?\nCode MOOR20: 20% off (was €9.99).\n" +
        "Payment opens a secure Stripe checkout in your browser. The tokens go to your account (all your characters); the donator rank goes to Wrenna.",
    );
  });

  it("as a test purchase says it is free", () => {
    expect(packBody(false, pack, null, "Wrenna")).toBe("Test purchase: 1,100 tokens, free (staff only).\nThe donator rank goes to Wrenna.");
  });

  it.each([
    [1, "1 bond", "bond", "$1.25"],
    [2, "2 bonds", "bonds", "$2.50"],
    [1500, "1,500 bonds", "bonds", "$1875.00"],
  ])("of %i bonds", (quantity, name, word, money) => {
    expect(bondsName(quantity)).toBe(name);
    expect(bondsBody(true, quantity, 125, "USD", "Thistlewick").split("\n")).toEqual([
      `Buy ${name} for ${money}?`,
      "Payment opens a secure Stripe checkout in your browser.",
      `The ${word} go to Thistlewick: straight away if they're in game, else at their next login.`,
      "Buying bonds gives no donator rank: it counts when a bond is redeemed in game.",
    ]);
  });

  it("of bonds as a test purchase", () => {
    expect(bondsBody(false, 3, 100, "USD", "Wrenna").split("\n")[0]).toBe("Test purchase: 3 bonds, free (staff only).");
  });
});
