// The bonds screen's texts: the total line under the picker and the order's lines.
import type { BondsOffer } from "../../api/checkoutCalls";
import { formatMoney } from "../../api/packFormat";
import { bondsName } from "../../actions/checkoutTexts";
import { groupNumber } from "../../shell/format";

/** "5 × $1.00 = $5.00" */
export function bondsTotalLine(offer: BondsOffer, quantity: number): string {
  return `${groupNumber(quantity)} × ${offer.price} = ${formatMoney(offer.priceCents * quantity, offer.currency)}`;
}

/** "You get" and "Total" of the order; "—" for a quantity that is not an order. */
export function bondsOrder(offer: BondsOffer, quantity: number | null): { name: string; total: string } {
  if (quantity === null) return { name: "—", total: "—" };
  return { name: bondsName(quantity), total: formatMoney(offer.priceCents * quantity, offer.currency) };
}

export function tokensPerBond(offer: BondsOffer): number {
  return offer.tokensPerBond ?? 100;
}
