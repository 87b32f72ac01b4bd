// The sentences of the money purchases: what is bought, for how much, and where it goes.
import type { CouponQuote } from "../api/checkoutCalls";
import type { TokenPack } from "../api/packFormat";
import { formatMoney } from "../api/packFormat";
import { groupNumber } from "../shell/format";

export const kNeedsCharacter = "Create or link a character first: purchases are delivered to a character.";
const kStripe = "Payment opens a secure Stripe checkout in your browser";

/** The tokens a pack gives, with the applied code's quote: "1,100 tokens". */
export function packAmount(pack: TokenPack, quote: CouponQuote | null): string {
  return `${groupNumber(quote ? quote.tokens : pack.total)} tokens`;
}

export function packPrice(pack: TokenPack, quote: CouponQuote | null): string {
  return quote?.price || pack.price;
}

/** The applied code's line, with its line break: "\nCode MOOR20: 20% off (was €9.99)." */
export function codeLine(quote: CouponQuote | null): string {
  if (!quote) return "";
  const what = quote.kind === "bonus_tokens" ? `+${groupNumber(quote.bonusTokens)} bonus tokens` : `${quote.percentOff}% off (was ${quote.listPrice})`;
  return `\nCode ${quote.code}: ${what}.`;
}

export function checkoutTitle(payments: boolean): string {
  return payments ? "Checkout" : "Test purchase";
}

export function checkoutConfirm(payments: boolean): string {
  return payments ? "Continue" : "Give it";
}

export function packBody(payments: boolean, pack: TokenPack, quote: CouponQuote | null, character: string): string {
  const amount = packAmount(pack, quote);
  if (payments) {
    return (
      `Buy ${amount} for ${packPrice(pack, quote)}?${codeLine(quote)}\n` +
      `${kStripe}. The tokens go to your account (all your characters); the donator rank goes to ${character}.`
    );
  }
  return `Test purchase: ${amount}, free (staff only).${codeLine(quote)}\nThe donator rank goes to ${character}.`;
}

/** "1 bond", "25 bonds", "1,000 bonds". */
export function bondsName(quantity: number): string {
  return `${groupNumber(quantity)} ${quantity === 1 ? "bond" : "bonds"}`;
}

export function bondsBody(payments: boolean, quantity: number, priceCents: number, currency: string, character: string): string {
  const name = bondsName(quantity);
  const first = payments ? `Buy ${name} for ${formatMoney(priceCents * quantity, currency)}?\n${kStripe}.` : `Test purchase: ${name}, free (staff only).`;
  return (
    `${first}\n` +
    `The ${quantity === 1 ? "bond" : "bonds"} go to ${character}: straight away if they're in game, else at their next login.\n` +
    "Buying bonds gives no donator rank: it counts when a bond is redeemed in game."
  );
}
