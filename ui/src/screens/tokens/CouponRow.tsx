import { useLayoutEffect, useRef } from "preact/hooks";
import type { Coupon } from "./useCoupon";

/** "Have a code?", then the code field with Apply, or the applied code with Remove. */
export function CouponRow({ coupon, packId }: { coupon: Coupon; packId: string | number }) {
  const field = useRef<HTMLInputElement>(null);
  const wasOpen = useRef(coupon.open);
  // Focused as the row is put in, before the next key is handled: a player who clicks and
  // types at once loses no letter to the page (an effect would run only after the next frame).
  useLayoutEffect(() => {
    if (coupon.open && !wasOpen.current && !coupon.applied) field.current?.focus();
    wasOpen.current = coupon.open;
  }, [coupon.open]);

  if (!coupon.open) {
    return (
      <div class="coupon">
        <button class="link-btn orange" onClick={() => coupon.setOpen(true)}>
          Have a code?
        </button>
      </div>
    );
  }
  return (
    <div class="coupon">
      <div class="coupon-row">
        <input
          ref={field}
          class="slot field coupon-field"
          aria-label="Code"
          placeholder="Code"
          maxLength={32}
          value={coupon.text}
          readOnly={coupon.applied}
          onInput={(e) => coupon.setText(e.currentTarget.value)}
          onKeyDown={(e) => e.key === "Enter" && !coupon.applied && coupon.apply(packId)}
        />
        {coupon.applied ? (
          <button class="stone btn coupon-btn" onClick={() => coupon.remove()}>
            Remove
          </button>
        ) : (
          <button class="stone btn coupon-btn" disabled={coupon.checking} onClick={() => coupon.apply(packId)}>
            {coupon.checking ? "..." : "Apply"}
          </button>
        )}
      </div>
      {coupon.error && (
        <p class="coupon-error red" role="alert">
          {coupon.error}
        </p>
      )}
    </div>
  );
}
