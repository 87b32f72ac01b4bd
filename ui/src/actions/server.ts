// What the page keeps fresh from the server by itself: the world status and the UI configuration.
import { kDownWorld, nextPollDelay } from "../api/worldStatus";
import { failureText } from "../shell/format";
import type { Page } from "../shell/page";
import { applyServerUi } from "../shell/uiConfig";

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
    console.warn("Navigation could not be loaded:", failureText(error));
  }
}
