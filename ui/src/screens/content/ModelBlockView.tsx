import { blockView, type ModelRequest } from "../../actions/models";
import { ModelView } from "../../components/ModelView";
import { usePageState } from "../../shell/usePage";
import type { ModelBlock } from "./blocks";

/** What a screen reader hears for the drawn model: the block's label, else what kind of model it is. */
export function modelLabel(block: ModelBlock): string {
  if (block.label !== "") return block.label;
  if (block.kind === "character") return "Your character in 3D, wearing their gear";
  return block.kind === "npc" ? "A figure of the world, in 3D" : "An item, in 3D";
}

/** A 3D model of an item, an npc or the chosen character; the placeholder stays until it is drawn. */
export function ModelBlockView({ block }: { block: ModelBlock }) {
  const { profile } = usePageState();
  const character = block.kind === "character";
  const request: ModelRequest | null = character
    ? profile !== null
      ? { character: profile }
      : null
    : block.kind !== "character" && block.modelId !== null
      ? { kind: block.kind, id: block.modelId }
      : null;
  const placeholder = character && profile === null ? "Your character, in 3D" : "3D model";
  return (
    <figure class="blk-model">
      <div class="slot blk-model-slot" style={{ height: `${block.height}px` }}>
        <ModelView model={request} kind={blockView(block.spin, character)} label={modelLabel(block)} class="blk-model-view">
          <span class="blk-model-placeholder muted">{placeholder}</span>
        </ModelView>
      </div>
      {block.label !== "" && <figcaption class="blk-model-label muted">{block.label}</figcaption>}
    </figure>
  );
}
