// The home record: asked at start, after sign-in and every minute.
import { home, homeFromNews, kEmptyHome } from "../api/contentCalls";
import { failureText } from "../shell/format";
import type { Page } from "../shell/page";
import { sameOr } from "../shell/store";
import { loadWorked, retryLater } from "./retry";

export const kHomeRefreshMs = 60_000;

/**
 * Loads the home record, built from the news and the featured item when the
 * server has no home of its own. A failure keeps the home that is shown, or
 * leaves an empty one when none was loaded yet, and tries again soon.
 */
export async function loadHome(page: Page): Promise<void> {
  try {
    const record = (await home(page.api)) ?? (await homeFromNews(page.api));
    page.store.update({ home: sameOr(page.store.get().home, record) });
    loadWorked(page, "home");
  } catch (error) {
    console.warn("Home not loaded:", failureText(error));
    if (page.store.get().home === null) page.store.update({ home: { ...kEmptyHome } });
    retryLater(page, "home", () => loadHome(page));
  }
}
