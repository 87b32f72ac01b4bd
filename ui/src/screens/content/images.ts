// Where an image block's picture comes from, and how large a sprite is drawn.
import type { ImageBlock } from "./blocks";

export interface ImageSource {
  /** Sprites keep hard pixels at a whole scale; other pictures fill the column. */
  kind: "sprite" | "picture";
  src: string;
}

/** `server` turns a server path into an address the page can load. */
export function imageSource(block: Pick<ImageBlock, "kind" | "value" | "src">, server: (path: string) => string): ImageSource {
  switch (block.kind) {
    case "sprite":
      return { kind: "sprite", src: block.src || server(`/launcher/v2/sprite/${block.value}.png`) };
    case "art":
      return { kind: "picture", src: `/assets/${block.value}` };
    default:
      return { kind: "picture", src: block.src || server(`/launcher/v2/ui/media/${block.value}`) };
  }
}

/** The largest whole factor, up to `scale`, at which a sprite fits its box; at least 1. A box width of 0 is not known yet and does not limit. */
export function spriteFactor(width: number, height: number, boxWidth: number, boxHeight: number, scale: number): number {
  const w = Math.max(width, 1);
  const h = Math.max(height, 1);
  const byWidth = boxWidth > 0 ? Math.floor(boxWidth / w) : scale;
  return Math.max(1, Math.min(scale, byWidth, Math.floor(boxHeight / h)));
}
