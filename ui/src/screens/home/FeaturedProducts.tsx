import { usePage, usePageState } from "../../shell/usePage";
import { useClock } from "../content/useClock";
import { featuredCards, saleChipText } from "./homeRules";
import "./home.css";

/** The featured store products (or token packs) of the home, with the sale chip. */
export function FeaturedProducts({ title = "", count = 4 }: { title?: string; count?: number }) {
  const page = usePage();
  const { home, store } = usePageState();
  const now = useClock(60_000);
  const packs = home?.featuredPacks ?? null;
  const sale = home?.sale ?? null;
  const cards = packs ? [] : featuredCards(home?.featured ?? [], store?.products ?? null, count);
  return (
    <section class="home-featured">
      <div class="home-featured-head">
        <h2 class="bold orange">{title || page.text("home.featured_title")}</h2>
        {sale && (
          <button class="home-sale-chip" onClick={() => page.followLink(sale.link || "launcher://store")}>
            {saleChipText(sale, now)}
          </button>
        )}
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
      <ul>{cards.map((c) => <li key={String(c.product.id)}>{c.product.title}</li>)}</ul>
    </section>
  );
}
