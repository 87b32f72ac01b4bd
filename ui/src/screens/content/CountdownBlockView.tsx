import { useClock } from "../../components/useClock";
import type { CountdownBlock } from "./blocks";
import { BlockTitle } from "./simpleBlocks";
import { countdownView } from "./time";

/** Ticks every second until its moment, then shows what the block says happens. */
export function CountdownView({ block }: { block: CountdownBlock }) {
  const view = countdownView(block.until, block.done, useClock(1000));
  return (
    <div class="blk-countdown">
      <BlockTitle title={block.title} />
      {view.kind === "unreadable" && <div class="blk-countdown-clock muted">—</div>}
      {view.kind === "done" && <div class="blk-countdown-done bold green">{view.text}</div>}
      {view.kind === "left" && (
        <>
          <div class="blk-countdown-clock yellow">{view.clock}</div>
          <div class="blk-countdown-moment muted">{view.moment}</div>
        </>
      )}
    </div>
  );
}
