import { usePageState } from "../../shell/usePage";
import type { ModelBlock } from "./blocks";

/** A 3D model of an item, an npc or the chosen character; the placeholder stays until it is drawn. */
export function ModelView({ block }: { block: ModelBlock }) {
  const { profile } = usePageState();
  const placeholder = block.kind === "character" && profile === null ? "Your character, in 3D" : "3D model";
  return (
    <figure class="blk-model">
      <div class="slot blk-model-slot" style={{ height: `${block.height}px` }}>
        <span class="blk-model-placeholder muted">{placeholder}</span>
      </div>
      {block.label !== "" && <figcaption class="blk-model-label muted">{block.label}</figcaption>}
    </figure>
  );
}
