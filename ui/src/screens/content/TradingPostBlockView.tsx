import { TradingPostBlockTable } from "../market/TradingPostBlockTable";
import type { TradingPostBlock } from "./blocks";
import { BlockTitle } from "./simpleBlocks";

export function TradingPostView({ block }: { block: TradingPostBlock }) {
  return (
    <div class="blk-tradingpost">
      <BlockTitle title={block.title} />
      <TradingPostBlockTable kind={block.kind} count={block.count} />
    </div>
  );
}
