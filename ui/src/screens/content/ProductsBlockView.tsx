import { usePageState } from "../../shell/usePage";
import type { ProductsBlock } from "./blocks";
import { pickedProducts } from "./productPicks";
import { BlockTitle } from "./simpleBlocks";

export function ProductsView({ block }: { block: ProductsBlock }) {
  const { store, storeError } = usePageState();
  const shown = store ? pickedProducts(block, store.products) : [];
  return (
    <div class="blk-products">
      <BlockTitle title={block.title} />
      {!store ? (
        <p class="muted">{storeError ?? "Loading the store..."}</p>
      ) : shown.length === 0 ? (
        <p class="muted">Nothing in the store here right now.</p>
      ) : (
        <ul>{shown.map((p) => <li key={String(p.id)}>{p.title}</li>)}</ul>
      )}
    </div>
  );
}
