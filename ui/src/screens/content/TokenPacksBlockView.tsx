import { useEffect } from "preact/hooks";
import { loadTokenPacks } from "../../actions/checkout";
import { usePage, usePageState } from "../../shell/usePage";
import { PackCard } from "../tokens/PackCard";
import type { TokenPacksBlock } from "./blocks";
import { BlockTitle } from "./simpleBlocks";
import { Waiting } from "../../components/Waiting";

/** The first token packs; a click on one goes to the token packs screen. */
export function TokenPacksView({ block }: { block: TokenPacksBlock }) {
  const page = usePage();
  const { tokenPacks, tokenPacksError } = usePageState();
  useEffect(() => {
    void loadTokenPacks(page);
  }, [page]);
  let body;
  if (tokenPacksError !== null) body = (
      <p class="red" role="alert">
        {tokenPacksError}
      </p>
    );
  else if (tokenPacks === null) body = <Waiting text="Loading the packs..." />;
  else
    body = (
      <div class="blk-cards" style={{ "--columns": block.columns }}>
        {tokenPacks.packs.slice(0, block.limit).map((pack, i) => (
          <PackCard key={String(pack.id)} pack={pack} index={i} currency={tokenPacks.currency} picked={false} onPick={() => page.go("/store/tokens")} />
        ))}
      </div>
    );
  return (
    <div class="blk-tokenpacks">
      <BlockTitle title={block.title} />
      {body}
    </div>
  );
}
