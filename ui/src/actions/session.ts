// The end of a session: the player's own sign-out, and a session the server ended.
import { failureText } from "../shell/format";
import type { Page } from "../shell/page";
import { signedOutFields } from "../shell/state";

/** Signing out from the account menu or the settings screen. */
export async function signOut(page: Page): Promise<void> {
  try {
    await page.host.signOut();
  } catch (e) {
    console.warn("Sign-out:", failureText(e));
  }
  page.store.update({ ...signedOutFields(), store: null, myShop: null });
  page.go("/home");
}

/** A 401 while signed in: sign the page out and say why. */
export async function sessionEnded(page: Page): Promise<void> {
  try {
    await page.host.signOut();
  } catch {
    /* the local sign-out below is what counts */
  }
  page.store.update(signedOutFields());
  page.toaster.show("Your session ended. Sign in again.");
}
