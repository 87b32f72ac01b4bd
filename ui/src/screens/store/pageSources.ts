// The picture sources of the page: the launcher's renders through the host, the server's
// render descriptions through the host's requests, and the page's own icons and turntables
// of the game's models from the page's one set of model services (`page.gfx`).
import { itemIcon, itemTurntable } from "../../actions/models";
import { serverAddress } from "../../shell/navIcons";
import type { Page } from "../../shell/page";
import { ProductPictures } from "./pictureLookup";

export function pageProductPictures(page: Page): ProductPictures {
  return new ProductPictures({
    render: (kind, objId) => page.host.render(kind, null, objId),
    http: (path) => page.host.http("GET", path),
    pageIcon: (objId) => itemIcon(page, objId, false),
    turntable: (objId) => itemTurntable(page, objId),
    server: (path) => serverAddress(page.store.get().info?.apiBase ?? "", path),
  });
}
