// Content pages by slug: each answer is kept for the page's life, so the next
// visit shows the last one at once while the new one loads.
import { contentPage } from "../api/contentCalls";
import { failureText } from "../shell/format";
import type { Page } from "../shell/page";
import type { PageLoad } from "../shell/state";

export async function loadContentPage(page: Page, slug: string): Promise<PageLoad> {
  let load: PageLoad;
  try {
    const found = await contentPage(page.api, slug);
    load = found ? { page: found } : { missing: true };
  } catch (error) {
    load = { failed: failureText(error) };
  }
  page.store.update({ pages: { ...page.store.get().pages, [slug]: load } });
  return load;
}
