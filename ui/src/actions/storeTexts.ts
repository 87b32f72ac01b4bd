// The sentences and sums of buying from the store: how many, what, for how much, and where it goes.
import type { Product } from "../api/storeCatalogue";
import { groupNumber } from "../shell/format";

export const isValidQuantity = (n: number, max: number) => Number.isInteger(n) && n >= 1 && n <= max;

/** The quantity an order uses: the chosen one when it is a whole number from 1 to the maximum, else 1. */
export function orderQuantity(chosen: number | null, max: number): number {
  return chosen !== null && isValidQuantity(chosen, max) ? chosen : 1;
}

/** "3 x Lamp of Insight" for more than one, else the title. */
export function orderName(title: string, quantity: number): string {
  return quantity > 1 ? `${groupNumber(quantity)} x ${title}` : title;
}

export function notEnoughBody(name: string, total: number, balance: number): string {
  return `${name} costs ${groupNumber(total)} tokens and you have ${groupNumber(balance)}.`;
}

export function tokenBuyBody(name: string, total: number, quantity: number, character: string): string {
  const stack = quantity > 1 ? " as one stack" : "";
  return `Buy ${name} for ${groupNumber(total)} tokens?\nIt goes to ${character}${stack}: straight away if they're in game, else at their next login.`;
}

/** An older-catalogue product goes through the money checkout, or is given free to staff. */
export function moneyBuyBody(product: Pick<Product, "title" | "money">, character: string, payments: boolean): string {
  if (payments) return `Buy ${product.title} (${product.money ?? ""}) for ${character}?\nPayment opens a secure Stripe checkout in your browser.`;
  return `Test purchase: ${product.title} for ${character}, free (staff only).`;
}
