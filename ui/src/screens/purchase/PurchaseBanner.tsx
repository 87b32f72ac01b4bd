import { stopWatching } from "../../actions/purchase";
import { usePage, usePageState } from "../../shell/usePage";
import "./purchase.css";

/**
 * How the last purchase or payment went, over the store's screens until hidden or replaced.
 * While a payment is awaited, the checkout can be opened again or the wait given up.
 */
export function PurchaseBanner() {
  const page = usePage();
  const { purchase } = usePageState();
  // The sentence's live region stays while the store is open, so each new sentence is announced;
  // without a purchase it is empty and the banner draws nothing.
  const waiting = purchase?.tone === "wait";
  return (
    <div class={purchase ? `purchase-banner purchase-${purchase.tone}` : "purchase-none"}>
      <span class="purchase-text" role="status">
        {purchase?.text ?? ""}
      </span>
      {purchase &&
        (waiting ? (
          <span class="purchase-actions">
            {purchase.checkoutUrl && (
              <button class="link-btn yellow" onClick={() => page.openWeb(purchase.checkoutUrl!)}>
                Open the checkout again
              </button>
            )}
            <button class="link-btn muted" onClick={() => stopWatching(page)}>
              Stop waiting
            </button>
          </span>
        ) : (
          <button class="link-btn muted" onClick={() => page.store.update({ purchase: null })}>
            Hide
          </button>
        ))}
    </div>
  );
}
