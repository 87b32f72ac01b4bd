// The token balance after something changed it: a purchase's answer, or the wallet asked again.
import { ApiError } from "../api/apiError";
import { failureText } from "../shell/format";
import type { Page } from "../shell/page";
import { sessionEnded } from "./session";

/** Sets the balance from an answer: `tokens` when given, `paidTokens` kept when absent. */
export function setBalance(page: Page, tokens: number | null, paidTokens: number | null): void {
  const s = page.store.get();
  page.store.update({ tokens: tokens ?? s.tokens, paidTokens: paidTokens ?? s.paidTokens });
}

/** Asks the wallet again; a server without one leaves the balance as it was. */
export async function refreshWallet(page: Page): Promise<void> {
  try {
    const wallet = await page.api.wallet();
    if (wallet) setBalance(page, wallet.tokens, wallet.paidTokens);
  } catch (error) {
    if (error instanceof ApiError && error.status === 401 && page.store.get().session.signedIn) await sessionEnded(page);
    else console.warn("Balance not refreshed:", failureText(error));
  }
}
