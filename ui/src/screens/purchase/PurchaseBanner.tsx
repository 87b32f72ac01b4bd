import { usePage, usePageState } from "../../shell/usePage";
import "./purchase.css";

/** How the last purchase or payment went, over the store's screens until hidden or replaced. */
export function PurchaseBanner() {
  const page = usePage();
  const { purchase } = usePageState();
  if (!purchase) return null;
  return (
    <div class={`purchase-banner purchase-${purchase.tone}`} role="status">
      <span class="purchase-text">{purchase.text}</span>
      <button class="link-btn muted" onClick={() => page.store.update({ purchase: null })}>
        Hide
      </button>
    </div>
  );
}
