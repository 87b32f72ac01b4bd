// What the page keeps fresh from the server by itself: the world status and the UI configuration.
import { kDownWorld, nextPollDelay } from "../api/worldStatus";
import { failureText } from "../shell/format";
import type { Page } from "../shell/page";
import { sameOr } from "../shell/store";
import { applyServerUi } from "../shell/uiConfig";
import { worldBack } from "./client";

/**
 * Polls the world status: every 30 s while online, every 5 s otherwise. Between asks it
 * sleeps until the next one is due; a world found down elsewhere (a failed update asks on
 * its own) brings the next ask forward to 5 s after the last. When the world answers after
 * it could not be reached, what was read while it could not is read again. A new poll
 * replaces the running one.
 */
export function pollWorld(page: Page): void {
  const serial = page.store.get().worldPoll + 1;
  page.store.update({ worldPoll: serial });
  const current = () => page.store.get().worldPoll === serial;
  let askedAt = -Infinity;
  let asking = false;
  // When the armed wait ends; a wait that a sooner one replaced finds itself stale and does nothing.
  let wakeAt = Infinity;
  const ask = async () => {
    askedAt = Date.now();
    let server;
    try {
      server = await page.api.status();
    } catch {
      server = { ...kDownWorld };
    }
    if (!current()) return;
    const wasDown = page.store.get().server.state === "down";
    page.store.update({ server: sameOr(page.store.get().server, server) });
    if (wasDown && server.state !== "down") void worldBack(page);
  };
  const plan = () => {
    if (asking || !current()) return;
    const due = askedAt + nextPollDelay(page.store.get().server);
    if (due >= wakeAt) return;
    wakeAt = due;
    page.later(Math.max(0, due - Date.now()), () => {
      if (wakeAt === due) void wake();
    });
  };
  const wake = async () => {
    wakeAt = Infinity;
    if (!current()) return;
    asking = true;
    await ask();
    asking = false;
    plan();
  };
  const stop = page.store.subscribe(() => (current() ? plan() : stop()));
  void wake();
}

export async function loadUiConfig(page: Page): Promise<void> {
  try {
    const answer = await page.api.ui();
    page.store.update({ ui: sameOr(page.store.get().ui, applyServerUi(page.local, answer)) });
  } catch (error) {
    // Absent features never reach here (the call answers null); anything
    // else keeps the configuration that is shown.
    console.warn("Navigation could not be loaded:", failureText(error));
  }
}
