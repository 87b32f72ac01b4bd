// Which products the store screen lists, and which one it shows in detail.
import type { Product } from "../../api/storeCatalogue";

export interface CatalogueView {
  /** The route's category; none for "Featured" (the route "/store"). */
  category?: string;
  search: string;
}

/**
 * A typed search looks through every category (title and description, without case);
 * otherwise "Featured" lists the featured products, or all when none is featured, and a
 * category lists its own.
 */
export function filterProducts(products: readonly Product[], view: CatalogueView): Product[] {
  const search = view.search.trim().toLowerCase();
  if (search !== "") {
    return products.filter((p) => p.title.toLowerCase().includes(search) || p.description.toLowerCase().includes(search));
  }
  if (view.category === undefined) {
    const featured = products.filter((p) => p.featured);
    return featured.length > 0 ? featured : [...products];
  }
  return products.filter((p) => p.category === view.category);
}

/**
 * The product of the route's item (from the whole store, so a link to a product that the
 * open list leaves out still shows it), else the first of the list.
 */
export function shownProduct(all: readonly Product[], list: readonly Product[], item: string | undefined): Product | null {
  return (item !== undefined ? all.find((p) => String(p.id) === item) : undefined) ?? list[0] ?? null;
}

/** Where a click on a card goes: within the open category when there is one. */
export function productRoute(product: Product, category: string | undefined): string {
  const id = encodeURIComponent(String(product.id));
  return category === undefined ? `/store/item/${id}` : `/store/category/${encodeURIComponent(category)}/item/${id}`;
}

/** The selected category button: none while a search is typed. */
export function selectedCategory(view: CatalogueView): string | null {
  if (view.search.trim() !== "") return null;
  return view.category ?? "";
}
