// The blocks that need nothing but their own fields: headings, texts, buttons,
// spacers, rules and the world status.
import { WorldStatus } from "../../components/WorldStatus";
import { usePage, usePageState } from "../../shell/usePage";
import type { ButtonBlock, HeadingBlock, StatusBlock, TextBlock } from "./blocks";
import { FormattedText } from "./FormattedText";

/** The optional heading over a block of its own. */
export function BlockTitle({ title }: { title: string }) {
  return title !== "" ? <h3 class="blk-title bold orange">{title}</h3> : null;
}

export function HeadingView({ block }: { block: HeadingBlock }) {
  return <h2 class={`blk-heading blk-heading-${block.size} bold ${block.color} align-${block.align}`}>{block.text}</h2>;
}

export function TextView({ block }: { block: TextBlock }) {
  return <FormattedText text={block.text} class={`blk-text ${block.color} align-${block.align}`} />;
}

export function ButtonView({ block }: { block: ButtonBlock }) {
  const page = usePage();
  const { target } = block;
  const look = block.style === "stone" ? "stone" : "btn-green";
  return (
    <div class={`blk-button${block.full ? " blk-button-full" : ""}`}>
      <button
        class={`${look} blk-btn blk-btn-${block.size}`}
        title={target?.type === "url" ? target.value : undefined}
        onClick={() => target && page.follow(target)}
      >
        {block.label}
      </button>
    </div>
  );
}

export function SpacerView({ height }: { height: number }) {
  return <div class="blk-spacer" style={{ height: `${height}px` }} />;
}

export function DividerView() {
  return <hr class="blk-divider" />;
}

export function StatusView({ block }: { block: StatusBlock }) {
  const { server } = usePageState();
  if (block.players) {
    return (
      <div class="blk-status">
        <BlockTitle title={block.title} />
        <WorldStatus />
      </div>
    );
  }
  const online = server.state === "online";
  // The short form names the world and its state only, without the player count.
  const word = online ? "online" : server.state;
  return (
    <div class="blk-status">
      <BlockTitle title={block.title} />
      <span class={`blk-status-short ${online ? "green" : "orange"}`}>
        ● World 1 {word}
      </span>
    </div>
  );
}
