// Which store products a products block shows.
import type { Product } from "../../api/storeCatalogue";
import type { ProductsBlock } from "./blocks";

export function pickedProducts(block: Pick<ProductsBlock, "mode" | "ids" | "category" | "limit">, products: readonly Product[]): Product[] {
  let shown: Product[];
  if (block.mode === "pick") {
    const byId = new Map(products.map((p) => [String(p.id), p]));
    shown = block.ids.flatMap((id) => byId.get(id) ?? []);
  } else if (block.mode === "category") {
    shown = products.filter((p) => p.category === block.category);
  } else {
    const featured = products.filter((p) => p.featured);
    shown = featured.length > 0 ? featured : [...products];
  }
  return shown.slice(0, block.limit);
}
