// One product picture lookup for the page's life, shared by every view that shows
// products (the store, the home's cards, the products blocks).
import { createContext, type ComponentChildren } from "preact";
import { useContext, useMemo } from "preact/hooks";
import { usePage } from "../../shell/usePage";
import { pageProductPictures } from "./pageSources";
import type { ProductPictures } from "./pictureLookup";

const PicturesContext = createContext<ProductPictures | null>(null);

/** Put once around the page's screens, so that lookups are remembered for the page's life. */
export function ProductPicturesProvider({ children }: { children: ComponentChildren }) {
  const page = usePage();
  const pictures = useMemo(() => pageProductPictures(page), [page]);
  return <PicturesContext.Provider value={pictures}>{children}</PicturesContext.Provider>;
}

/** The page's picture lookup; a view outside the provider (a test) gets one of its own. */
export function useProductPictures(): ProductPictures {
  const shared = useContext(PicturesContext);
  const page = usePage();
  const own = useMemo(() => (shared ? null : pageProductPictures(page)), [shared, page]);
  return shared ?? own!;
}
