// The quantity picker's rules: its preset buttons, what typing may leave in the field,
// and when an amount is a valid order.
import { isValidQuantity } from "../../actions/storeTexts";
import { groupNumber } from "../../shell/format";

export const kQuantityPresets: readonly number[] = [1, 5, 10, 25, 50, 100];

/** The preset buttons not above the maximum. */
export function presetsUpTo(max: number, presets: readonly number[] = kQuantityPresets): number[] {
  return presets.filter((n) => n <= max);
}

/** Typing keeps digits only, without leading zeros, and at most one digit more than the maximum has. */
export function typedAmount(text: string, max: number): string {
  const digits = text.replace(/\D/g, "").replace(/^0+/, "");
  return digits.slice(0, String(Math.max(1, Math.floor(max))).length + 1);
}


export type QuantityCheck = { valid: true; quantity: number } | { valid: false; line: string };

/** A typed amount: valid, empty, or too large (or otherwise not an order). */
export function checkAmount(text: string, max: number): QuantityCheck {
  if (text === "") return { valid: false, line: `Enter a whole number, 1 to ${max}.` };
  const n = Number(text);
  return isValidQuantity(n, max) ? { valid: true, quantity: n } : { valid: false, line: `At most ${max} in one order.` };
}

/** "5 × 150 = 750 tokens", numbers grouped the British way. */
export function totalLine(quantity: number, unit: number): string {
  return `${groupNumber(quantity)} × ${groupNumber(unit)} = ${groupNumber(quantity * unit)} tokens`;
}
