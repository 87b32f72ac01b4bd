// The quantity picker: preset buttons up to the maximum and "X" for another amount, with
// the line under it that gives the total or says what is wrong with the amount.
import { useLayoutEffect, useRef } from "preact/hooks";
import { checkAmount, kQuantityPresets, presetsUpTo, typedAmount } from "./quantity";
import "./QuantityPicker.css";

/** A preset picked, or an amount being typed (the field's text). */
export type QuantityChoice = { preset: number } | { typed: string };

export const kFirstChoice: QuantityChoice = { preset: 1 };

/** The chosen quantity, or null while the typed amount is not a valid order. */
export function chosenQuantity(choice: QuantityChoice, max: number): number | null {
  if ("preset" in choice) return choice.preset;
  const check = checkAmount(choice.typed, max);
  return check.valid ? check.quantity : null;
}

export function QuantityPicker({
  max,
  presets = kQuantityPresets,
  choice,
  onChoice,
  total,
}: {
  max: number;
  presets?: readonly number[];
  choice: QuantityChoice;
  onChoice: (choice: QuantityChoice) => void;
  /** The total line of a valid quantity. */
  total: (quantity: number) => string;
}) {
  const field = useRef<HTMLInputElement>(null);
  const typing = "typed" in choice;
  useLayoutEffect(() => {
    if (typing) field.current?.focus();
  }, [typing]);
  const check = "preset" in choice ? ({ valid: true, quantity: choice.preset } as const) : checkAmount(choice.typed, max);
  return (
    <div class="qp">
      <div class="qp-row">
        <span class="white">Quantity:</span>
        {presetsUpTo(max, presets).map((n) => (
          <button key={n} class={`stone qp-btn${"preset" in choice && choice.preset === n ? " selected" : ""}`} onClick={() => onChoice({ preset: n })}>
            {n}
          </button>
        ))}
        <button class={`stone qp-btn${typing ? " selected" : ""}`} onClick={() => onChoice({ typed: typing ? choice.typed : "" })}>
          X
        </button>
        {typing && (
          <label class="qp-amount">
            <span class="muted">Enter amount:</span>
            <input
              ref={field}
              class="slot field qp-field"
              inputMode="numeric"
              placeholder="*"
              value={choice.typed}
              onInput={(e) => {
                const kept = typedAmount(e.currentTarget.value, max);
                e.currentTarget.value = kept;
                onChoice({ typed: kept });
              }}
            />
          </label>
        )}
      </div>
      {check.valid ? <p class="yellow qp-line">{total(check.quantity)}</p> : <p class="red qp-line" role="alert">
          {check.line}
        </p>}
    </div>
  );
}
