// Starting the game, updating the client and the launcher's own update.
import type { ProgressEvent, Settings } from "../../contract";
import type { Page } from "../../shell/page";
import { loadClientState } from "../../shell/startup";
import { deviceTrustFor } from "../account/deviceTrust";
import { loadProfiles } from "../account/account";
import { updatesAtStart } from "./rules";

const message = (e: unknown) => (e instanceof Error ? e.message : String(e));
const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const mocked = (page: Page) => page.api.mock !== false;

/** Every settings change: the page takes the record at once, the host stores it whole. */
export async function saveSettings(page: Page, patch: Partial<Settings>): Promise<void> {
  const settings = { ...page.store.get().settings, ...patch };
  page.store.update({ settings });
  try {
    await page.host.saveSettings(settings);
  } catch (e) {
    console.warn("Settings not saved:", message(e));
  }
  if ("channel" in patch) {
    // The channel decides which build is current: a sentence about the old one
    // ("Client up to date") would now mislead, so the line goes back to the state.
    if (page.store.get().busy === null) page.store.update({ status: null });
    await loadClientState(page);
  }
}

async function simulateDownload(page: Page) {
  const total = 48 * 1024 * 1024;
  for (let step = 0; step <= 10; step++) {
    page.store.update({
      progress: { task: "client", phase: "download", file: "client", done: (total * step) / 10, total, message: "Downloading the client" },
    });
    await pause(120);
  }
}

export async function startGame(page: Page): Promise<void> {
  const s = page.store.get();
  if (s.busy === "play" || s.busy === "update") return;
  page.store.update({ busy: "play", status: "Starting..." });
  try {
    if (mocked(page)) {
      await simulateDownload(page);
      page.store.update({ status: "Started (mock)." });
    } else {
      const trust = deviceTrustFor(page.local, s.account?.id);
      await page.host.play({
        displayName: s.account?.username || s.session.username || "Vexmoor",
        passwordLogin: false,
        ...(trust !== null ? { deviceTrust: trust } : {}),
      });
      page.store.update({ status: "Started." });
      if (page.store.get().settings.closeOnPlay) page.host.window?.minimize();
    }
  } catch (e) {
    page.store.update({ status: message(e) });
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
    page.store.update({ status: `Update failed: ${message(e)}` });
    await loadClientState(page);
  } finally {
    page.store.update({ busy: null, progress: null });
  }
}

/** Once the first client state is known, an out-of-date client updates by itself. */
export function updateAtStart(page: Page): void {
  if (page.host.host !== "launcher" || mocked(page)) return;
  const s = page.store.get();
  if (s.client && updatesAtStart(s.client, s.launcherUpdating !== null)) void updateClient(page);
}

export function onClientExit(page: Page): void {
  void loadClientState(page);
  if (page.store.get().session.signedIn) void loadProfiles(page);
}

export async function installLauncherUpdate(page: Page): Promise<void> {
  const starting: ProgressEvent = { task: "launcher", phase: "download", file: null, done: 0, total: 0, message: "Downloading the new launcher" };
  page.store.update({ launcherUpdating: starting });
  try {
    await page.host.installLauncherUpdate();
  } catch (e) {
    page.store.update({ launcherUpdating: null });
    page.toaster.show(`Launcher update failed: ${message(e)}`);
  }
}

/** Checks for a new launcher; installs at once when asked and the game is not running. */
export async function checkLauncher(page: Page, install: boolean): Promise<void> {
  let answer;
  try {
    answer = await page.host.checkLauncherUpdate();
  } catch (e) {
    console.warn("Launcher update check failed:", message(e));
    return;
  }
  page.store.update({ launcherUpdate: answer });
  if (!install || !answer.available || page.store.get().launcherUpdating !== null) return;
  // At start the client state may not be known yet: ask, so a running game is never cut off.
  const client = page.store.get().client ?? (await page.host.clientState().catch(() => null));
  if (client?.running) return;
  await installLauncherUpdate(page);
}
