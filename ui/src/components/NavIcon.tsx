import { useState } from "preact/hooks";
import { navIconSource, spriteScale } from "../shell/navIcons";
import type { NavEntry } from "../shell/uiConfig";

export function NavIcon({ entry, apiBase }: { entry: NavEntry; apiBase: string }) {
  const { src, scaling } = navIconSource(entry, apiBase);
  const [size, setSize] = useState<{ w: number; h: number } | null>(null);
  if (scaling === "sprite") {
    const scale = size ? spriteScale(size.w, size.h) : 1;
    return (
      <span class="navicon">
        <img
          src={src}
          alt=""
          class="pixel"
          style={size ? { width: `${size.w * scale}px`, height: `${size.h * scale}px` } : { visibility: "hidden" }}
          onLoad={(e) => {
            const img = e.currentTarget as HTMLImageElement;
            setSize({ w: img.naturalWidth, h: img.naturalHeight });
          }}
        />
      </span>
    );
  }
  return (
    <span class="navicon">
      <img src={src} alt="" class={scaling === "pixel" ? "pixel fit" : "smooth fit"} />
    </span>
  );
}
