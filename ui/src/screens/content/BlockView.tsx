// One block of a content page, drawn by its type. Each block stands alone: one
// that fails while drawn is left out and the rest of the page stays.
import { Component, type ComponentChildren } from "preact";
import { CharacterCard } from "../home/CharacterCard";
import { FeaturedEvent } from "../home/FeaturedEvent";
import { FeaturedProducts } from "../home/FeaturedProducts";
import { PlayPanel } from "../play/PlayPanel";
import { panelBlocks, readBlock, type Block, type PanelBlock } from "./blocks";
import { CountdownView } from "./CountdownBlockView";
import { ImageView } from "./ImageBlockView";
import { ModelBlockView } from "./ModelBlockView";
import { NewsView } from "./NewsBlockView";
import { ProductsView } from "./ProductsBlockView";
import { ButtonView, DividerView, HeadingView, SpacerView, StatusView, TextView } from "./simpleBlocks";
import { TokenPacksView } from "./TokenPacksBlockView";
import { TradingPostView } from "./TradingPostBlockView";

/** Draws its children, or nothing once they fail: one bad block never takes the page with it. */
export class SafeBlock extends Component<{ children: ComponentChildren }, { failed: boolean }> {
  override state = { failed: false };

  override componentDidCatch(error: unknown) {
    console.warn("page block left out:", error);
    this.setState({ failed: true });
  }

  override render() {
    return this.state.failed ? null : this.props.children;
  }
}

function PanelView({ block }: { block: PanelBlock }) {
  return (
    <section class="panel blk-panel">
      {block.title !== "" && <h2 class="blk-panel-title bold orange">{block.title}</h2>}
      <div class="blk-stack">
        {panelBlocks(block).map((inner, i) => (
          <SafeBlock key={`${i}:${inner.id}`}>
            <BlockView block={inner} />
          </SafeBlock>
        ))}
      </div>
    </section>
  );
}

export function BlockView({ block }: { block: Block }) {
  switch (block.type) {
    case "panel":
      return <PanelView block={block} />;
    case "heading":
      return <HeadingView block={block} />;
    case "text":
      return <TextView block={block} />;
    case "image":
      return <ImageView block={block} />;
    case "button":
      return <ButtonView block={block} />;
    case "products":
      return <ProductsView block={block} />;
    case "tokenpacks":
      return <TokenPacksView block={block} />;
    case "news":
    case "home_news":
      return <NewsView block={block} />;
    case "countdown":
      return <CountdownView block={block} />;
    case "status":
      return <StatusView block={block} />;
    case "tradingpost":
      return <TradingPostView block={block} />;
    case "model":
      return <ModelBlockView block={block} />;
    case "spacer":
      return <SpacerView height={block.height} />;
    case "divider":
      return <DividerView />;
    case "home_event":
      return <FeaturedEvent height={block.height} />;
    case "home_featured":
      return <FeaturedProducts title={block.title} count={block.count} />;
    case "home_play":
      return <PlayPanel />;
    case "home_character":
      return <CharacterCard />;
  }
}

/** A block as the server sent it: skipped when it is not one the page knows. */
function RawBlock({ raw }: { raw: unknown }) {
  const block = readBlock(raw);
  return block && <BlockView block={block} />;
}

const rawId = (raw: unknown) => (raw && typeof raw === "object" ? String((raw as Record<string, unknown>)["id"] ?? "") : "");

/** A column's blocks, top to bottom. */
export function BlockList({ blocks }: { blocks: readonly unknown[] }) {
  return (
    <div class="blk-stack">
      {blocks.map((raw, i) => (
        <SafeBlock key={`${i}:${rawId(raw)}`}>
          <RawBlock raw={raw} />
        </SafeBlock>
      ))}
    </div>
  );
}
