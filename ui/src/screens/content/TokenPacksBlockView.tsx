import type { TokenPacksBlock } from "./blocks";
import { BlockTitle } from "./simpleBlocks";

export function TokenPacksView({ block }: { block: TokenPacksBlock }) {
  return (
    <div class="blk-tokenpacks">
      <BlockTitle title={block.title} />
      <p class="muted">Loading the packs...</p>
    </div>
  );
}
