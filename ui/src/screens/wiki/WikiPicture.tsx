import { useState } from "preact/hooks";
import { serverAddress } from "../../shell/navIcons";
import { usePageState } from "../../shell/usePage";
import type { ImageBlock } from "../content/blocks";
import { imageSource, spriteFactor } from "../content/images";
import { TargetLink } from "./TargetLink";

/**
 * How a picture fills its place: "thumb" is an article's framed picture (320 px wide, or
 * as wide as it comes with "contain"); "box" fills the infobox's width; "top" fills a
 * card's top. Sprites keep hard pixels at a whole factor that keeps them within the height.
 */
export type PictureFit = "thumb" | "box" | "top";

export function WikiImage({ block, fit, height = block.height }: { block: ImageBlock; fit: PictureFit; height?: number }) {
  const { info } = usePageState();
  const [natural, setNatural] = useState<{ w: number; h: number } | null>(null);
  const source = imageSource(block, (path) => serverAddress(info?.apiBase ?? "", path));
  if (source.kind === "sprite") {
    const factor = natural ? spriteFactor(natural.w, natural.h, 0, height, block.scale) : 1;
    // The box keeps its height while the sprite loads, so the text around it stays put.
    return (
      <span class="wk-sprite-box" style={{ height: `${height}px` }}>
        <img
          class="pixel wk-sprite"
          src={source.src}
          alt={block.alt}
          style={natural ? { width: `${natural.w * factor}px`, height: `${natural.h * factor}px` } : { visibility: "hidden" }}
          onLoad={(e) => setNatural({ w: e.currentTarget.naturalWidth, h: e.currentTarget.naturalHeight })}
        />
      </span>
    );
  }
  const style =
    fit === "thumb"
      ? block.fit === "contain"
        ? { height: `${height}px` }
        : { width: "320px", height: `${height}px`, objectFit: "cover" }
      : fit === "top"
        ? { width: "100%", height: `${height}px`, objectFit: "cover" }
        : { width: "100%", height: `${height}px`, objectFit: "contain" };
  return <img class="smooth wk-picture" src={source.src} alt={block.alt} style={style} />;
}

/** An article's picture: framed, floating right, its alt text as the caption; a click follows its target. */
export function WikiThumb({ block }: { block: ImageBlock }) {
  const image = <WikiImage block={block} fit="thumb" />;
  return (
    <figure class="wk-thumb">
      <div class="wk-thumb-image">{block.target ? <TargetLink target={block.target} marked={false}>{image}</TargetLink> : image}</div>
      {block.alt !== "" && <figcaption class="wk-caption">{block.alt}</figcaption>}
    </figure>
  );
}
