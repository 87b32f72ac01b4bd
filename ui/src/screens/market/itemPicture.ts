// Where an item's small picture comes from, in order: the public game wiki's
// picture of the item name, the page's own icon of the item cropped to its
// visible pixels, the launcher's render of the item, else nothing.

/** The public game wiki when the server's configuration names none. */
export const kDefaultWikiUrl = "https://wiki.vexmoor.net";

/** The wiki's picture of an item name: spaces become "_", the rest is URL-encoded. */
export function wikiPictureUrl(wikiUrl: string, item: string): string {
  return `${wikiUrl.replace(/\/+$/, "")}/images/${encodeURIComponent(item.replace(/ /g, "_"))}.png`;
}

/** A way to a picture address; null when it has none for the item. */
export type PictureStep = () => Promise<string | null>;

export interface ItemPictureSources {
  wikiUrl: string;
  /** The page's own icon of an item, cropped; absent where the page draws no icons. */
  pageIcon?: (obj: number) => Promise<string | null>;
  /** The first frame of the launcher's render of an item (kind "icon"). */
  launcherRender: (obj: number) => Promise<string | null>;
}

/** The steps for one item, best first. */
export function pictureSteps(item: string, obj: number, sources: ItemPictureSources): PictureStep[] {
  const steps: PictureStep[] = [];
  if (item.trim() !== "") steps.push(async () => wikiPictureUrl(sources.wikiUrl, item));
  if (obj > 0) {
    const { pageIcon, launcherRender } = sources;
    if (pageIcon) steps.push(() => pageIcon(obj));
    steps.push(() => launcherRender(obj));
  }
  return steps;
}

/**
 * The first picture from step `from` on, with the index of the step that gave
 * it; null when none is left. A step that fails counts as one without a picture.
 */
export async function nextPicture(steps: PictureStep[], from: number): Promise<{ src: string; step: number } | null> {
  for (let step = from; step < steps.length; step++) {
    const src = await steps[step]!().catch(() => null);
    if (src) return { src, step };
  }
  return null;
}
