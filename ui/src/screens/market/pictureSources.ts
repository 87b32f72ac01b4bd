import { itemIcon } from "../../actions/models";
import type { Page } from "../../shell/page";
import type { PageState } from "../../shell/state";
import { kDefaultWikiUrl, type ItemPictureSources } from "./itemPicture";

/** The page's own icon of an item, cropped. */
export type PageIcon = (obj: number) => Promise<string | null>;

/** The page's icons of items, cropped to their visible pixels (drawn only when a list asks). */
export function croppedPageIcon(page: Page): PageIcon {
  return (obj) => itemIcon(page, obj, true);
}

/** The sources of item pictures on this page: the configured wiki, the page's icons, the launcher's renders. */
export function itemPictureSources(page: Page, state: Pick<PageState, "ui">, pageIcon: PageIcon): ItemPictureSources {
  return {
    wikiUrl: state.ui.wikiUrl ?? kDefaultWikiUrl,
    pageIcon,
    launcherRender: async (obj) => (await page.host.render("icon", null, obj))?.frames[0] ?? null,
  };
}
