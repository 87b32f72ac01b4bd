import { describe, expect, it } from "vitest";
import { bondsOffer } from "../../api/checkoutCalls";
import { bondsOrder, bondsTotalLine, tokensPerBond } from "./rules";

const offer = bondsOffer({ currency: "usd", price_cents: 125, max_quantity: 2000 });

describe("the bonds order", () => {
  it.each([
    [1, "1 × $1.25 = $1.25", { name: "1 bond", total: "$1.25" }],
    [1200, "1,200 × $1.25 = $1500.00", { name: "1,200 bonds", total: "$1500.00" }],
  ])("of %i", (quantity, line, order) => {
    expect(bondsTotalLine(offer, quantity)).toBe(line);
    expect(bondsOrder(offer, quantity)).toEqual(order);
  });

  it("shows dashes for a quantity that is not an order (0 or a blank amount)", () => {
    expect(bondsOrder(offer, null)).toEqual({ name: "—", total: "—" });
  });

  it("redeems a bond for 100 tokens when the server does not say", () => {
    expect(tokensPerBond(offer)).toBe(100);
    expect(tokensPerBond(bondsOffer({ tokens_per_bond: 80 }))).toBe(80);
  });
});
