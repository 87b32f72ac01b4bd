import { useEffect, useRef, useState } from "preact/hooks";
import { serverAddress } from "../../shell/navIcons";
import { usePage, usePageState } from "../../shell/usePage";
import type { ImageBlock } from "./blocks";
import { imageSource, spriteFactor } from "./images";

/** A game sprite, centred, grown by the largest whole factor that fits its box; hidden until its size is known. */
function SpriteBox({ src, alt, height, scale }: { src: string; alt: string; height: number; scale: number }) {
  const box = useRef<HTMLDivElement>(null);
  const [natural, setNatural] = useState<{ w: number; h: number } | null>(null);
  const [boxWidth, setBoxWidth] = useState(0);

  useEffect(() => {
    const el = box.current;
    if (!el) return;
    setBoxWidth(el.clientWidth);
    if (typeof ResizeObserver === "undefined") return;
    const watch = new ResizeObserver(() => setBoxWidth(el.clientWidth));
    watch.observe(el);
    return () => watch.disconnect();
  }, []);

  const factor = natural ? spriteFactor(natural.w, natural.h, boxWidth, height, scale) : 1;
  return (
    <div ref={box} class="blk-sprite" style={{ height: `${height}px` }}>
      <img
        class="pixel"
        src={src}
        alt={alt}
        style={natural ? { width: `${natural.w * factor}px`, height: `${natural.h * factor}px` } : { visibility: "hidden" }}
        onLoad={(e) => setNatural({ w: e.currentTarget.naturalWidth, h: e.currentTarget.naturalHeight })}
      />
    </div>
  );
}

export function ImageView({ block }: { block: ImageBlock }) {
  const page = usePage();
  const { info } = usePageState();
  const source = imageSource(block, (path) => serverAddress(info?.apiBase ?? "", path));
  const picture =
    source.kind === "sprite" ? (
      <SpriteBox src={source.src} alt={block.alt} height={block.height} scale={block.scale} />
    ) : (
      <img class="blk-picture smooth" src={source.src} alt={block.alt} style={{ height: `${block.height}px`, objectFit: block.fit }} />
    );
  const { target } = block;
  if (!target) return <div class="blk-image">{picture}</div>;
  return (
    <button class="blk-image blk-image-link" title={block.alt || undefined} onClick={() => page.follow(target)}>
      {picture}
    </button>
  );
}
