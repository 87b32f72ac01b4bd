// The 3D models and item icons the hiscores show, from the page's model calls. The icon
// code loads only when a log first shows an item; the viewer only when a podium shows.
import { optional } from "../../api/apiError";
import type { GameModel } from "../../gfx/model/modelFormat";
import { ModelSource, type PodiumQuery } from "../../gfx/model/modelSource";
import type { IconRunner } from "../../gfx/icon/iconRunner";
import type { PageIcons } from "../../gfx/icon/pageIcons";
import type { Page } from "../../shell/page";

export interface HiscoresGfx {
  /** The model of a podium place; null when the server has none. */
  podium(rank: number, query: PodiumQuery): Promise<GameModel | null>;
  /** An item's own icon cropped to its pixels, as a picture address; null when there is none. */
  itemIcon(itemId: number): Promise<string | null>;
  release(): void;
}

export function hiscoresGfx(page: Page): HiscoresGfx {
  const models = new ModelSource({
    getJson: (path) => optional(() => page.api.req("GET", path), null),
    mock: page.store.get().info?.mock ?? false,
  });
  let icons: Promise<{ icons: PageIcons; runner: IconRunner }> | null = null;
  let released = false;
  return {
    podium: (rank, query) => models.podiumModel(rank, query),
    itemIcon(itemId) {
      if (released) return Promise.resolve(null);
      icons ??= Promise.all([import("../../gfx/icon/pageIcons"), import("../../gfx/icon/iconRunner")]).then(([p, r]) => {
        const runner = r.createIconRunner();
        return { runner, icons: new p.PageIcons({ models, runner, log: (line) => console.warn(line) }) };
      });
      return icons.then((i) => i.icons.icon(itemId, true)).catch(() => null);
    },
    release() {
      released = true;
      void icons?.then((i) => i.runner.release());
    },
  };
}
