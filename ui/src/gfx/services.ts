// One of each for a page's life: the model source, the item icons (drawn in a worker where
// one starts) and the turntable of store pictures. The icon code and the 3D viewer's code
// load only when first needed, and nothing starts before it is asked for.
import type { RenderSet } from "../contract";
import type { IconRunner } from "./icon/iconRunner";
import type { PageIcons } from "./icon/pageIcons";
import type { ModelSource } from "./model/modelSource";
import { hasWebGl, loadViewer } from "./support";
import type { Turntable } from "./turntable";

export interface GfxServicesOptions {
  models: ModelSource;
  /** Where failures are logged. */
  log?: (line: string) => void;
  /** Whether this page can draw in 3D (asked once); `hasWebGl` by default. */
  webGl?: () => boolean;
  /** The viewer's code; a dynamic import by default. */
  loadViewer?: typeof loadViewer;
}

interface Icons {
  icons: PageIcons;
  runner: IconRunner;
}

export class GfxServices {
  readonly models: ModelSource;
  readonly loadViewer: typeof loadViewer;
  private readonly options: GfxServicesOptions;
  private icons: Promise<Icons> | null = null;
  private turntable: Promise<Turntable> | null = null;
  private webGl: boolean | undefined;
  private released = false;

  constructor(options: GfxServicesOptions) {
    this.options = options;
    this.models = options.models;
    this.loadViewer = options.loadViewer ?? loadViewer;
  }

  /** Whether views may draw in 3D; asked of the browser once. */
  hasWebGl(): boolean {
    this.webGl ??= (this.options.webGl ?? hasWebGl)();
    return this.webGl;
  }

  /** The page's own icon of an item (doubled, as a picture address), cropped or whole; null when it has none. */
  itemIcon(itemId: number, cropped: boolean): Promise<string | null> {
    if (this.released) return Promise.resolve(null);
    this.icons ??= Promise.all([import("./icon/pageIcons"), import("./icon/iconRunner")]).then(([p, r]) => {
      const runner = r.createIconRunner();
      return { runner, icons: new p.PageIcons({ models: this.models, runner, log: this.options.log }) };
    });
    return this.icons.then((i) => i.icons.icon(itemId, cropped)).catch(() => null);
  }

  /** 100 frames of an item turning, for store pictures; null without 3D support or an item model. */
  itemTurntable(itemId: number): Promise<RenderSet | null> {
    if (this.released || !this.hasWebGl()) return Promise.resolve(null);
    this.turntable ??= import("./turntable").then((t) => new t.Turntable({ models: this.models, loadViewer: this.loadViewer, log: this.options.log }));
    return this.turntable.then((t) => t.frames(itemId));
  }

  /** Stops the icon worker and the turntable's viewer. */
  release(): void {
    this.released = true;
    void this.icons?.then((i) => i.runner.release()).catch(() => {});
    void this.turntable?.then((t) => t.release());
  }
}
