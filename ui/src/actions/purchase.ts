// The purchase banner over the store, and the payment watch that moves it along
// while the player pays in their browser.
import { purchaseStatus } from "../api/checkoutCalls";
import type { Page } from "../shell/page";
import type { PurchaseBanner } from "../shell/state";
import { refreshWallet } from "./wallet";

export const kWatchMs = 3000;
export const kMockWatchMs = 1000;
export const kWatchLimitMs = 30 * 60_000;

export function showPurchase(page: Page, text: string, tone: PurchaseBanner["tone"]): void {
  page.store.update({ purchase: { text, tone } });
}

/** "✓ " + the server's message in the ok tone, and the message as a toast. */
export function purchaseDone(page: Page, message: string): void {
  showPurchase(page, `✓ ${message}`, "ok");
  page.toaster.show(message);
}

/** What one newly seen status does to the watch. */
export interface WatchStep {
  banner: PurchaseBanner | null;
  stop: boolean;
  toast: string | null;
  wallet: boolean;
}

export function waitingBanner(name: string): PurchaseBanner {
  return { text: `Waiting for your payment for ${name}... (finish it in your browser)`, tone: "wait" };
}

export function timedOutBanner(name: string, character: string): PurchaseBanner {
  return { text: `No payment seen for ${name}. If you paid, it arrives at ${character}'s next login.`, tone: "muted" };
}

/** The status table: null for a status that changes nothing ("pending" and the unknown). */
export function watchStep(status: string, name: string): WatchStep | null {
  switch (status) {
    case "paid":
      return { banner: { text: `Payment received! ${name} is on its way.`, tone: "ok" }, stop: false, toast: null, wallet: true };
    case "claimed":
      return {
        banner: { text: `✓ ${name} delivered. Thank you for your support!`, tone: "ok" },
        stop: true,
        toast: `${name} delivered.`,
        wallet: true,
      };
    case "expired":
    case "failed":
      return {
        banner: { text: `The payment for ${name} did not go through. Nothing was charged or delivered.`, tone: "muted" },
        stop: true,
        toast: null,
        wallet: false,
      };
    case "review":
    case "refunded":
    case "disputed":
      return { banner: { text: `Your payment for ${name} needs a check by staff. Ask on Discord.`, tone: "muted" }, stop: true, toast: null, wallet: false };
    default:
      return null;
  }
}

/**
 * Follows one payment until it ends or 30 minutes pass. Only one watch runs: starting
 * another stops this one, and the earlier purchase is then the server's affair.
 */
export function watchPayment(page: Page, sessionId: string, name: string, character: string): void {
  const serial = page.store.get().purchaseWatch + 1;
  page.store.update({ purchaseWatch: serial, purchase: waitingBanner(name) });
  const current = () => page.store.get().purchaseWatch === serial;
  const stop = () => current() && page.store.update({ purchaseWatch: serial + 1 });
  const every = page.store.get().info?.mock ? kMockWatchMs : kWatchMs;
  const started = Date.now();
  let last: string | null = null;

  const tick = async () => {
    if (!current()) return;
    if (Date.now() - started >= kWatchLimitMs) {
      stop();
      page.store.update({ purchase: timedOutBanner(name, character) });
      return;
    }
    let status: string | null = null;
    try {
      status = await purchaseStatus(page.api, sessionId);
    } catch {
      // A failed ask is skipped: the next one may get through.
    }
    if (!current()) return;
    if (status !== null && status !== last) {
      last = status;
      const step = watchStep(status, name);
      if (step) {
        if (step.stop) stop();
        if (step.banner) page.store.update({ purchase: step.banner });
        if (step.toast) page.toaster.show(step.toast);
        if (step.wallet) void refreshWallet(page);
        if (step.stop) return;
      }
    }
    page.later(every, tick);
  };
  page.later(every, tick);
}
