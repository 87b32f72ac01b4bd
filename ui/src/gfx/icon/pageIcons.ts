// The page's own item icons, by item id, with or without cropping. Every
// answer is remembered for the page's life, the absence of an icon included.
import type { ModelSource } from "../model/modelSource";
import type { IconRunner } from "./iconRunner";

export interface PageIconsOptions {
  models: Pick<ModelSource, "model">;
  runner: IconRunner;
  /** Turns PNG bytes into an address for an image (default: a blob: address). */
  toUrl?: (png: Uint8Array) => string;
  /** Where a failure is logged. */
  log?: (message: string) => void;
}

const blobUrl = (png: Uint8Array) => URL.createObjectURL(new Blob([png as BlobPart], { type: "image/png" }));

export class PageIcons {
  private readonly known = new Map<string, Promise<string | null>>();
  private readonly options: PageIconsOptions;

  constructor(options: PageIconsOptions) {
    this.options = options;
  }

  /** The icon of an item as a picture address (doubled, without smoothing), or null when there is none. */
  icon(itemId: number, crop: boolean): Promise<string | null> {
    const key = `${itemId}/${crop ? "crop" : "whole"}`;
    let answer = this.known.get(key);
    if (!answer) {
      answer = this.make(itemId, crop);
      this.known.set(key, answer);
    }
    return answer;
  }

  private async make(itemId: number, crop: boolean): Promise<string | null> {
    try {
      const model = await this.options.models.model("item", itemId);
      const png = model && (await this.options.runner.draw(model, crop));
      return png ? (this.options.toUrl ?? blobUrl)(png) : null;
    } catch (error) {
      this.options.log?.(`Item icon unavailable: ${error instanceof Error ? error.message : String(error)}`);
      return null;
    }
  }
}
