import { createApiClient } from "../api/client";
import { kMockSession, kSignedOutSession } from "../api/mockData";
import { kDownWorld, nextPollDelay } from "../api/worldStatus";
import type { Page } from "./page";
import { applyServerUi } from "./uiConfig";
import { signedOutFields } from "./state";
import { loadAccountData } from "../screens/account/account";
import { checkLauncher, onClientExit, updateAtStart } from "../screens/play/actions";

const log = (what: string, error: unknown) => console.warn(`${what}:`, error instanceof Error ? error.message : error);

/** Polls the world status: every 30 s while online, every 5 s otherwise. */
export function pollWorld(page: Page): void {
  const run = async () => {
    let server;
    try {
      server = await page.api.status();
    } catch {
      server = { ...kDownWorld };
    }
    page.store.update({ server });
    page.later(nextPollDelay(server), run);
  };
  void run();
}

export async function loadUiConfig(page: Page): Promise<void> {
  try {
    const answer = await page.api.ui();
    page.store.update({ ui: applyServerUi(page.local, answer) });
  } catch (error) {
    // Absent features never reach here (the call answers null); anything
    // else keeps the configuration that is shown.
    log("Navigation could not be loaded", error);
  }
}

export async function loadClientState(page: Page): Promise<void> {
  try {
    page.store.update({ client: await page.host.clientState() });
  } catch (error) {
    log("Client state could not be read", error);
  }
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

/** Start-up after the host exists, in order. */
export async function startUp(page: Page, search: string = window.location.search): Promise<void> {
  const { host, store } = page;
  const infoP = host.info();
  const settingsP = host.settings();
  const info = await infoP;
  page.api = createApiClient(host.http, info.mock);
  const sessionP =
    info.mock !== false
      ? Promise.resolve(new URLSearchParams(search).has("signedout") ? { ...kSignedOutSession } : { ...kMockSession })
      : host.session();
  const [session, settings] = await Promise.all([sessionP, settingsP]);
  store.update({ info, session, settings, booted: true });

  host.onProgress((event) => {
    if (event.task === "launcher") store.update({ launcherUpdating: event });
    else store.update({ progress: event.phase === "done" || event.phase === "error" ? null : event });
  });
  host.onClientExit(() => onClientExit(page));

  pollWorld(page);
  void loadUiConfig(page);
  if (session.signedIn) void loadAccountData(page);

  void checkLauncher(page, true);
  void loadClientState(page).then(() => updateAtStart(page));

  page.every(60_000, () => loadUiConfig(page));
  page.every(5 * 60_000, () => {
    const s = store.get();
    if (s.busy !== null || s.client?.running) return;
    return loadClientState(page);
  });
  if (host.host === "launcher") page.every(5 * 60_000, () => checkLauncher(page, false));
}
