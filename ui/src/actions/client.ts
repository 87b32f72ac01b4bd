// The game client: its state, starting the game, updating it, and the game's exit.
import type { ClientState } from "../contract";
import { failureText } from "../shell/format";
import type { Page } from "../shell/page";
import { loadProfiles } from "./account";
import { deviceTrustFor } from "./deviceTrust";

// Mock mode simulates play and never updates the client by itself.
const mocked = (page: Page) => (page.store.get().info?.mock ?? false) !== false;

export async function loadClientState(page: Page): Promise<void> {
  try {
    page.store.update({ client: await page.host.clientState() });
  } catch (error) {
    console.warn("Client state could not be read:", failureText(error));
  }
}

export async function startGame(page: Page): Promise<void> {
  const s = page.store.get();
  if (s.busy === "play" || s.busy === "update") return;
  page.store.update({ busy: "play", status: "Starting..." });
  try {
    const trust = deviceTrustFor(page.local, s.account?.id);
    await page.host.play({
      displayName: s.account?.username || s.session.username || "Vexmoor",
      passwordLogin: false,
      ...(trust !== null ? { deviceTrust: trust } : {}),
    });
    if (mocked(page)) {
      page.store.update({ status: "Started (mock)." });
    } else {
      page.store.update({ status: "Started." });
      if (page.store.get().settings.closeOnPlay) page.host.window?.minimize();
    }
  } catch (e) {
    page.store.update({ status: failureText(e) });
  } finally {
    page.store.update({ busy: null, progress: null });
  }
  await loadClientState(page);
}

export async function updateClient(page: Page): Promise<void> {
  const s = page.store.get();
  if (s.busy === "play" || s.busy === "update") return;
  if (s.client?.running) {
    page.store.update({ status: "Close the game client first, then press Update." });
    return;
  }
  page.store.update({ busy: "update", status: "Checking for updates..." });
  try {
    const client = await page.host.updateClient();
    page.store.update({ client, status: client.upToDate ? "Client up to date" : client.message });
  } catch (e) {
    page.store.update({ status: `Update failed: ${failureText(e)}` });
    await loadClientState(page);
  } finally {
    page.store.update({ busy: null, progress: null });
  }
}

/** Whether the client should update by itself once its state is first known. */
export function updatesAtStart(c: ClientState, launcherInstalling: boolean): boolean {
  return !c.upToDate && !c.offline && !c.running && !launcherInstalling;
}

/** Once the first client state is known, an out-of-date client updates by itself. */
export function updateAtStart(page: Page): void {
  if (page.host.host !== "launcher" || mocked(page)) return;
  const s = page.store.get();
  if (s.client && updatesAtStart(s.client, s.launcherInstalling)) void updateClient(page);
}

export function onClientExit(page: Page): void {
  void loadClientState(page);
  if (page.store.get().session.signedIn) void loadProfiles(page);
}
