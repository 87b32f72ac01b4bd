import type { NavEntry } from "./uiConfig";

export type IconScaling = "pixel" | "smooth" | "sprite";

export interface IconSource {
  src: string;
  scaling: IconScaling;
}

/** Joins a relative server path to the API base; full addresses stay. */
export function serverAddress(apiBase: string, path: string): string {
  if (path.startsWith("http://") || path.startsWith("https://")) return path;
  return `${apiBase}${path}`;
}

export function navIconSource(entry: NavEntry, apiBase: string): IconSource {
  const { type, value } = entry.icon;
  if (type === "builtin") return { src: `/assets/icons/${value}.png`, scaling: "pixel" };
  const scaling: IconScaling = type === "sprite" ? "sprite" : "smooth";
  if (entry.icon_url) return { src: entry.icon_url, scaling };
  const path = type === "sprite" ? `/launcher/v2/sprite/${value}.png` : `/launcher/v2/ui/media/${value}`;
  return { src: serverAddress(apiBase, path), scaling };
}

/** Sprites grow by the largest whole factor (1 to 4) that fits the box. */
export function spriteScale(width: number, height: number, box = 32): number {
  const side = Math.max(width, height, 1);
  return Math.max(1, Math.min(4, Math.floor(box / side)));
}
