// The picture sources of the page: the launcher's renders through the host, the server's
// render descriptions through the host's requests, and the page's own icons and turntables
// of the game's models, whose code loads only when a product first needs it.
import { optional } from "../../api/apiError";
import { ModelSource } from "../../gfx/model/modelSource";
import type { PageIcons } from "../../gfx/icon/pageIcons";
import { hasWebGl, loadViewer } from "../../gfx/support";
import type { Turntable } from "../../gfx/turntable";
import { serverAddress } from "../../shell/navIcons";
import type { Page } from "../../shell/page";
import { ProductPictures } from "./pictureLookup";

export function pageProductPictures(page: Page): ProductPictures {
  // Made on first use: the mock flag and the API client are known once the page has started.
  let models: ModelSource | null = null;
  const modelSource = () =>
    (models ??= new ModelSource({
      getJson: (path) => optional(() => page.api.req("GET", path), null),
      mock: page.store.get().info?.mock ?? false,
    }));
  let icons: Promise<PageIcons> | null = null;
  let turntable: Promise<Turntable | null> | null = null;
  const log = (line: string) => console.warn(line);

  return new ProductPictures({
    render: (kind, objId) => page.host.render(kind, null, objId),
    http: (path) => page.host.http("GET", path),
    async pageIcon(objId) {
      icons ??= Promise.all([import("../../gfx/icon/pageIcons"), import("../../gfx/icon/iconRunner")]).then(
        ([p, r]) => new p.PageIcons({ models: modelSource(), runner: r.createIconRunner(), log }),
      );
      return (await icons).icon(objId, false);
    },
    async turntable(objId) {
      turntable ??= hasWebGl() ? import("../../gfx/turntable").then((t) => new t.Turntable({ models: modelSource(), loadViewer, log })) : Promise.resolve(null);
      const t = await turntable;
      return t ? t.frames(objId) : null;
    },
    server: (path) => serverAddress(page.store.get().info?.apiBase ?? "", path),
  });
}
