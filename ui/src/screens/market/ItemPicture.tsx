import { useEffect, useMemo, useState } from "preact/hooks";
import { nextPicture, pictureSteps, type ItemPictureSources } from "./itemPicture";

type Shown = { src: string; step: number } | null | undefined;

/** An item's small picture: the first source that loads, else an empty box. */
export function ItemPicture({ item, obj, sources }: { item: string; obj: number; sources: ItemPictureSources }) {
  const steps = useMemo(() => pictureSteps(item, obj, sources), [item, obj, sources.wikiUrl]);
  const [shown, setShown] = useState<Shown>(undefined);

  useEffect(() => {
    let live = true;
    setShown(undefined);
    void nextPicture(steps, 0).then((p) => live && setShown(p));
    return () => {
      live = false;
    };
  }, [steps]);

  // A picture that does not load hands over to the next source.
  const failed = () => {
    if (!shown) return;
    const from = shown.step + 1;
    setShown(undefined);
    void nextPicture(steps, from).then(setShown);
  };

  return <span class="item-pic">{shown && <img key={shown.src} class="pixel" src={shown.src} alt="" onError={failed} />}</span>;
}
