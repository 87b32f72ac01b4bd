// The wiki's pages: each one fetched once and held for the page's life (a failure is
// asked again next time), a second ask for a page under way joins the first, and the
// search index fetches every page the first time the search is used.
import type { Page } from "../shell/page";
import type { PageLoad, WikiMemory } from "../shell/state";
import { loadContentPage } from "./content";

const held = (load: PageLoad | undefined): load is PageLoad => load !== undefined && !("failed" in load);

function remember(page: Page, change: (wiki: WikiMemory) => Partial<WikiMemory>) {
  const wiki = page.store.get().wiki;
  page.store.update({ wiki: { ...wiki, ...change(wiki) } });
}

/** A wiki page: the held one, the fetch under way, or a new fetch. */
export function wikiPage(page: Page, slug: string): Promise<PageLoad> {
  const state = page.store.get();
  const load = state.pages[slug];
  if (held(load)) return Promise.resolve(load);
  const running = state.wiki.fetching[slug];
  if (running) return running;
  const fetch = loadContentPage(page, slug).finally(() =>
    remember(page, ({ fetching }) => {
      const { [slug]: _done, ...rest } = fetching;
      return { fetching: rest };
    }),
  );
  remember(page, ({ fetching }) => ({ fetching: { ...fetching, [slug]: fetch } }));
  return fetch;
}

/** Fetches every page of the index once; pages that fail are left out of it. */
export async function buildWikiIndex(page: Page, slugs: readonly string[]): Promise<void> {
  if (page.store.get().wiki.index !== "idle") return;
  remember(page, () => ({ index: "building" }));
  await Promise.all([...new Set(slugs)].map((slug) => wikiPage(page, slug)));
  remember(page, () => ({ index: "ready" }));
}

export function hideContents(page: Page, hidden: boolean): void {
  remember(page, () => ({ contentsHidden: hidden }));
}
