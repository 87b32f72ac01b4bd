import { serverAddress } from "../../shell/navIcons";
import { usePageState } from "../../shell/usePage";
import type { ImageBlock } from "../content/blocks";
import { imageSource } from "../content/images";
import { highlight } from "./search";

/** A text with every occurrence of the query marked. */
export function Highlighted({ text, query }: { text: string; query: string }) {
  return (
    <>
      {highlight(text, query).map((piece, i) =>
        piece.hit ? (
          <mark key={i} class="wk-hit">
            {piece.text}
          </mark>
        ) : (
          piece.text
        ),
      )}
    </>
  );
}

/** A page's thumbnail in a small square, or the empty square. */
export function SmallThumb({ block }: { block: ImageBlock | null }) {
  const { info } = usePageState();
  if (!block) return <span class="wk-small-thumb" />;
  const source = imageSource(block, (path) => serverAddress(info?.apiBase ?? "", path));
  return (
    <span class="wk-small-thumb">
      <img class={source.kind === "sprite" ? "pixel" : "smooth"} src={source.src} alt="" />
    </span>
  );
}
