import type { HomeSale } from "../../api/contentCalls";
import type { Product } from "../../api/storeCatalogue";
import { useClock } from "../../components/useClock";
import { usePage, usePageState } from "../../shell/usePage";
import { ProductCard } from "../store/ProductCard";
import { FeaturedPackCard } from "../tokens/PackCard";
import { featuredCards, featuredColumns, saleChipText } from "./homeRules";
import "./home.css";

/** The sale chip, counting down to the sale's end on its own so that the cards beside it hold still. */
function SaleChip({ sale }: { sale: HomeSale }) {
  const page = usePage();
  const now = useClock(1000);
  return (
    <button class="home-sale-chip" onClick={() => page.followLink(sale.link || "launcher://store")}>
      {saleChipText(sale, now)}
    </button>
  );
}

/** The home's featured store products, or its featured token packs, under a heading with the sale chip. */
export function FeaturedProducts({ title = "", count = 4 }: { title?: string; count?: number }) {
  const page = usePage();
  const { home, store } = usePageState();
  const packs = home?.featuredPacks ?? null;
  const sale = home?.sale ?? null;
  const cards = packs ? [] : featuredCards(home?.featured ?? [], store?.products ?? null, count);
  const open = (product: Product) => page.go(`/store/item/${encodeURIComponent(String(product.id))}`);
  return (
    <section class="home-featured">
      <div class="home-featured-head">
        <h2 class="bold orange">{title || page.text("home.featured_title")}</h2>
        {sale && <SaleChip sale={sale} />}
        <span class="home-featured-gap" />
        {packs ? (
          <button class="link-btn orange" onClick={() => page.go("/store/tokens")}>
            All token packs
          </button>
        ) : (
          <button class="link-btn orange" onClick={() => page.go("/store")}>
            {page.text("home.view_store")}
          </button>
        )}
      </div>
      {packs ? (
        <div class="home-cards" style={{ "--columns": 3 }}>
          {packs.packs.map((pack, i) => (
            <FeaturedPackCard key={String(pack.id)} pack={pack} index={i} payments={packs.payments} />
          ))}
        </div>
      ) : (
        <div class="home-cards" style={{ "--columns": featuredColumns(cards.length) }}>
          {cards.map((card) => (
            <ProductCard key={String(card.product.id)} product={{ ...card.product, tag: card.tag }} slot={160} onOpen={() => open(card.product)} />
          ))}
        </div>
      )}
    </section>
  );
}
