// Signing in: Discord from the page, and what follows every successful account call.
import type { AccountAuthAnswer, AccountAuthBody, AccountFields } from "../contract";
import { visitExtras } from "../host/webClient";
import { failureText } from "../shell/format";
import type { Page } from "../shell/page";
import { asAccount, loadAccountData } from "./account";
import { loadStore } from "./store";
import { thisDeviceLabel } from "./deviceLabel";
import { storeDeviceTrust } from "./deviceTrust";

/** The body of an account call: the form's fields and what every sign-in carries. */
export function accountBody(page: Page, fields: AccountFields): AccountAuthBody {
  return { ...fields, label: thisDeviceLabel(page), via: "launcher", ...visitExtras() };
}

async function reloadSession(page: Page, username: string | null) {
  const session = await page.host.session();
  page.store.update({ session: { ...session, signedIn: true, username: username ?? session.username }, signInError: null });
}

async function continueToGame(page: Page) {
  await page.host.continueToGame?.().catch((e) => console.warn("Continue to game:", failureText(e)));
}

const kSecureBody =
  "Your Vexmoor account is protected only by its password. Turn on two-factor authentication: a code from an authenticator app on your phone is then needed to log in, so a stolen password is not enough.\n\n" +
  "It takes a minute and we strongly recommend it.";

/** The steps after an account call succeeded. */
export async function afterAccountCall(page: Page, answer: AccountAuthAnswer): Promise<void> {
  const account = asAccount(answer.account);
  if (!account) return;
  if (typeof answer.device_trust === "string" && answer.device_trust !== "") {
    storeDeviceTrust(page.local, account.id, answer.device_trust);
  }
  await reloadSession(page, account.username || null);
  page.store.update({ account });
  await loadAccountData(page);
  void loadStore(page);
  if (answer.twofa_enabled === true) {
    await continueToGame(page);
    return;
  }
  page.openDialog({
    title: "Secure your account",
    body: kSecureBody,
    confirm: "Set up now",
    cancel: "Later",
    onConfirm: () => page.go("/settings"),
    onCancel: () => void continueToGame(page),
  });
}

/** Discord sign-in from the page. */
export async function discordSignIn(page: Page): Promise<void> {
  page.store.update({ busy: "signin", signInError: null, signInUrl: null });
  try {
    await page.host.signIn((url) => page.store.update({ signInUrl: url }));
    await reloadSession(page, null);
    await loadAccountData(page);
    void loadStore(page);
  } catch (e) {
    page.store.update({ signInError: failureText(e) });
  } finally {
    page.store.update({ busy: null });
  }
}
