import { modelCalls } from "../../api/modelCalls";
import type { PageIcons } from "../../gfx/icon/pageIcons";
import type { Page } from "../../shell/page";
import type { PageState } from "../../shell/state";
import { kDefaultWikiUrl, type ItemPictureSources } from "./itemPicture";

/** The page's own icon of an item, cropped. */
export type PageIcon = (obj: number) => Promise<string | null>;

/**
 * The page's own icons, drawn from the item's model only when a wiki picture fails: the
 * model and icon code loads then, and the few icons of a list are drawn on the page's thread.
 */
export function lazyPageIcon(page: Page): PageIcon {
  let icons: Promise<PageIcons> | null = null;
  return async (obj) => {
    icons ??= Promise.all([import("../../gfx/icon/pageIcons"), import("../../gfx/icon/iconRunner")]).then(
      ([p, r]) =>
        new p.PageIcons({
          models: modelCalls(() => page.api, page.store.get().info?.mock ?? false),
          runner: r.inThreadRunner(),
          log: (line) => console.warn(line),
        }),
    );
    return (await icons).icon(obj, true);
  };
}

/** The sources of item pictures on this page: the configured wiki, the page's icons, the launcher's renders. */
export function itemPictureSources(page: Page, state: Pick<PageState, "ui">, pageIcon: PageIcon): ItemPictureSources {
  return {
    wikiUrl: state.ui.wikiUrl ?? kDefaultWikiUrl,
    pageIcon,
    launcherRender: async (obj) => (await page.host.render("icon", null, obj))?.frames[0] ?? null,
  };
}
