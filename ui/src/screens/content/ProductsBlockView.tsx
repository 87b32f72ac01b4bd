import { useEffect } from "preact/hooks";
import { loadStore } from "../../actions/store";
import type { Product } from "../../api/storeCatalogue";
import { usePage, usePageState } from "../../shell/usePage";
import { ProductPrice } from "../store/ProductCard";
import { ProductPicture } from "../store/ProductPicture";
import type { ProductsBlock } from "./blocks";
import { pickedProducts } from "./productPicks";
import { BlockTitle } from "./simpleBlocks";
import { Waiting } from "../../components/Waiting";

/** A small store card: the icon in a 120 px slot with the tag and the discount, the title and the price. */
function BlockProductCard({ product }: { product: Product }) {
  const page = usePage();
  return (
    <button class="blk-product" onClick={() => page.go(`/store/item/${encodeURIComponent(String(product.id))}`)}>
      <span class="slot blk-product-slot">
        <ProductPicture product={product} iconOnly box={{ w: 160, h: 104 }} />
        {product.tag && <span class="blk-chip blk-chip-tag orange">{product.tag}</span>}
        {product.percentOff > 0 && <span class="blk-chip blk-chip-off">-{product.percentOff}%</span>}
      </span>
      <span class="blk-product-title orange">{product.title}</span>
      <ProductPrice product={product} />
    </button>
  );
}

/** Store products picked by id, of a category, or the featured ones; the store loads when it has not. */
export function ProductsView({ block }: { block: ProductsBlock }) {
  const page = usePage();
  const { store, storeError } = usePageState();
  useEffect(() => {
    if (page.store.get().store === null) void loadStore(page);
  }, [page]);
  let body;
  if (!store) body = storeError ? <p class="red" role="alert">{storeError}</p> : <Waiting text="Loading the store..." />;
  else {
    const shown = pickedProducts(block, store.products);
    body =
      shown.length === 0 ? (
        <p class="muted">Nothing in the store here right now.</p>
      ) : (
        <div class="blk-cards" style={{ "--columns": block.columns }}>
          {shown.map((p) => (
            <BlockProductCard key={String(p.id)} product={p} />
          ))}
        </div>
      );
  }
  return (
    <div class="blk-products">
      <BlockTitle title={block.title} />
      {body}
    </div>
  );
}
