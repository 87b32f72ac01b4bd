// An article's blocks in the encyclopedia's style. Blocks the wiki has no style of its
// own for (store cards, countdowns, models...) keep the launcher's look in a dark box.
import { panelBlocks, type Block, type ButtonBlock, type PanelBlock } from "../content/blocks";
import { BlockView, SafeBlock } from "../content/BlockView";
import { bodyParts, sectionId } from "./structure";
import { TargetLink } from "./TargetLink";
import { WikiThumb } from "./WikiPicture";
import { WikiText } from "./WikiText";
import "./wikiArticle.css";

export function SectionHeading({ id, text }: { id: string; text: string }) {
  return (
    <h2 class="wk-h2" id={sectionId(id)}>
      {text}
    </h2>
  );
}

function PanelSection({ block }: { block: PanelBlock }) {
  return (
    <section class="wk-section">
      {block.title !== "" && <SectionHeading id={block.id} text={block.title} />}
      <WikiBlocks blocks={panelBlocks(block)} />
    </section>
  );
}

function LinkButton({ block }: { block: ButtonBlock }) {
  return (
    <div class="wk-button-row">
      <TargetLink target={block.target} class="wk-button" marked={false}>
        {block.label}
      </TargetLink>
    </div>
  );
}

function WikiBlock({ block }: { block: Block }) {
  switch (block.type) {
    case "heading":
      return <SectionHeading id={block.id} text={block.text} />;
    case "text":
      return <WikiText text={block.text} class={`${block.color === "muted" ? "wk-note" : ""} ${block.align === "center" ? "wk-center" : ""}`} />;
    case "panel":
      return <PanelSection block={block} />;
    case "button":
      return <LinkButton block={block} />;
    case "image":
      return <WikiThumb block={block} />;
    case "divider":
      return <hr class="wk-rule" />;
    case "spacer":
      return <div class="wk-spacer" style={{ height: `${block.height}px` }} />;
    default:
      return (
        <div class="wk-launcher">
          <BlockView block={block} />
        </div>
      );
  }
}

export function WikiBlocks({ blocks }: { blocks: readonly Block[] }) {
  return (
    <>
      {bodyParts(blocks).map((part, i) =>
        part.kind === "links" ? (
          <ul key={i} class="wk-link-list">
            {part.buttons.map((b, j) => (
              <li key={j}>
                <TargetLink target={b.target}>{b.label}</TargetLink>
              </li>
            ))}
          </ul>
        ) : (
          <SafeBlock key={`${i}:${part.block.id}`}>
            <WikiBlock block={part.block} />
          </SafeBlock>
        ),
      )}
    </>
  );
}
