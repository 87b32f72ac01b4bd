// A product's picture in a box: a media picture drawn smoothly, an icon with hard pixels
// at the largest whole scale that fits, or a render that may be animated.
import type { ComponentChildren } from "preact";
import { useEffect, useState } from "preact/hooks";
import type { Product } from "../../api/storeCatalogue";
import { useReducedMotion } from "../../components/useReducedMotion";
import { frameMs, iconScale, type ProductPicture as Picture } from "./pictureLookup";
import { useProductPictures } from "./pictureContext";
import "./ProductPicture.css";

export interface Box {
  w: number;
  h: number;
}

function PixelIcon({ url, box }: { url: string; box: Box }) {
  // 36 by 32, the game's icon size, until the picture's own size is known.
  const [size, setSize] = useState({ w: 36, h: 32 });
  const scale = iconScale(box, size);
  return (
    <img
      class="pixel pp-icon"
      src={url}
      alt=""
      width={size.w * scale}
      height={size.h * scale}
      onLoad={(e) => {
        const img = e.currentTarget;
        if (img.naturalWidth > 0 && (img.naturalWidth !== size.w || img.naturalHeight !== size.h)) setSize({ w: img.naturalWidth, h: img.naturalHeight });
      }}
    />
  );
}

/**
 * Frames in a loop, starting 100 ms after they appear; the first frame alone in reduced
 * motion. Behind a hidden window the loop holds on its frame and goes on when it shows.
 */
export function Frames({ frames, delays }: { frames: string[]; delays: number[] | null }) {
  const [frame, setFrame] = useState(0);
  const still = useReducedMotion();
  useEffect(() => {
    setFrame(0);
    if (still || frames.length < 2) return;
    let shown = 0;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const next = () => {
      shown = (shown + 1) % frames.length;
      setFrame(shown);
      timer = setTimeout(next, frameMs(delays, shown, frames.length));
    };
    const onVisibility = () => {
      clearTimeout(timer);
      timer = document.visibilityState === "hidden" ? undefined : setTimeout(next, frameMs(delays, shown, frames.length));
    };
    timer = setTimeout(() => {
      timer = setTimeout(next, frameMs(delays, 0, frames.length));
    }, 100);
    if (document.visibilityState === "hidden") onVisibility();
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      clearTimeout(timer);
      document.removeEventListener("visibilitychange", onVisibility);
    };
  }, [frames, delays, still]);
  return <img class="pixel pp-frames" src={frames[Math.min(frame, frames.length - 1)]} alt="" />;
}

const lookupKey = (p: Product) => [p.id, p.mediaUrl, p.iconUrl, p.objId, p.renders.item].join("|");

/**
 * `iconOnly`: the card's and detail's picture (no turntable or item render).
 * `none`: what shows when the product has no picture.
 */
export function ProductPicture({ product, iconOnly, box, greyed = false, none = null }: { product: Product; iconOnly: boolean; box: Box; greyed?: boolean; none?: ComponentChildren }) {
  const pictures = useProductPictures();
  const [picture, setPicture] = useState<Picture | null | undefined>(undefined);
  const key = lookupKey(product);
  useEffect(() => {
    let live = true;
    setPicture(undefined);
    void pictures.picture(product, iconOnly).then((p) => live && setPicture(p));
    return () => {
      live = false;
    };
  }, [pictures, key, iconOnly]);

  let drawn: ComponentChildren;
  if (picture === undefined) drawn = null;
  else if (picture === null) drawn = none;
  else if (picture.kind === "media") drawn = <img class="smooth pp-media" src={picture.url} alt="" />;
  else if (picture.kind === "icon") drawn = <PixelIcon key={picture.url} url={picture.url} box={box} />;
  else drawn = <Frames frames={picture.frames} delays={picture.delays} />;
  return (
    <div class={`pp${greyed ? " pp-greyed" : ""}${picture?.kind === "media" ? " pp-has-media" : ""}`}>
      {drawn}
    </div>
  );
}
