// The store: categories and the store's note with the donator ranks on the left; the shown
// product and the cards of the open category (or of the search) on the right.
import { useEffect, useState } from "preact/hooks";
import { loadStore } from "../../actions/store";
import type { StoreRecord } from "../../api/storeCatalogue";
import { HeaderBar } from "../../components/HeaderBar";
import { clipText } from "../../shell/clip";
import { screenFor } from "../../shell/routes";
import { usePage, usePageState } from "../../shell/usePage";
import { filterProducts, productRoute, selectedCategory, shownProduct, type CatalogueView } from "./catalogueFilter";
import { ProductCard } from "./ProductCard";
import { ProductDetail } from "./ProductDetail";
import { RanksPanel } from "./RanksPanel";
import "./store.css";
import { useRovingFocus } from "../../components/useRovingFocus";
import { Waiting } from "../../components/Waiting";

// What a search may hold, and how much of it the "Nothing here for" line repeats.
const kSearchMax = 40;
const kSearchEcho = 24;

const kOlderNote = "Payments open a secure checkout (Stripe). Items arrive in game at once, or in your claim box when you next log in.";

function Categories({ store, view, onPick }: { store: StoreRecord | null; view: CatalogueView; onPick: (category?: string) => void }) {
  const selected = selectedCategory(view);
  const entries = [{ id: undefined as string | undefined, name: "Featured" }, ...(store?.categories ?? [])];
  const roving = useRovingFocus<HTMLElement>();
  return (
    <nav class="panel st-cats side-list" aria-label="Categories" {...roving}>
      {entries.map((c) => (
        <button key={c.id ?? ""} class={`stone st-cat${selected === (c.id ?? "") ? " selected" : ""}`} aria-current={selected === (c.id ?? "") ? "page" : undefined} onClick={() => onPick(c.id)}>
          {c.name}
        </button>
      ))}
    </nav>
  );
}

function Catalogue({ store, view, item }: { store: StoreRecord; view: CatalogueView; item: string | undefined }) {
  const page = usePage();
  const list = filterProducts(store.products, view);
  const shown = shownProduct(store.products, list, item);
  const search = view.search.trim();
  return (
    <>
      {shown && <ProductDetail key={String(shown.id)} product={shown} store={store} />}
      {list.length === 0 ? (
        <p class="muted st-empty">
          {page.text("store.empty")}
          {search !== "" ? ` for "${clipText(search, kSearchEcho)}"` : ""}.
        </p>
      ) : (
        <div class="st-cards">
          {list.map((p) => (
            <ProductCard key={String(p.id)} product={p} selected={p === shown} onOpen={() => page.go(productRoute(p, view.category))} />
          ))}
        </div>
      )}
    </>
  );
}

export function StoreScreen() {
  const page = usePage();
  const { store, storeError, route } = usePageState();
  const [search, setSearch] = useState("");
  const screen = screenFor(route);
  const view: CatalogueView = { category: screen.category, search };

  // Every visit loads the store again, so stock and prices are fresh.
  useEffect(() => {
    void loadStore(page);
  }, [page]);

  const pick = (category?: string) => {
    setSearch("");
    page.go(category === undefined ? "/store" : `/store/category/${encodeURIComponent(category)}`);
  };

  let main;
  if (!store && storeError) main = (
      <p class="red st-status" role="alert">
        {storeError}
      </p>
    );
  else if (!store) main = <Waiting class="muted st-status" text="Loading the store..." />;
  else main = <Catalogue store={store} view={view} item={screen.item} />;

  return (
    <section class="screen st">
      <HeaderBar
        account={false}
        title="Store"
        extra={
          <label class="st-search">
            <span class="muted">Search:</span>
            <input class="slot field" type="search" placeholder="item name" maxLength={kSearchMax} value={search} onInput={(e) => setSearch(e.currentTarget.value)} />
          </label>
        }
        balance={
          <button class="stone hdr-btn" onClick={() => page.go("/store/tokens")}>
            {page.text("store.buy_tokens")}
          </button>
        }
      />
      <div class="st-body">
        <Categories store={store} view={view} onPick={pick} />
        <div class="panel st-main">{main}</div>
        <aside class="st-side">
          <p class="muted st-note">{store?.source === "v1" ? kOlderNote : page.text("store.note")}</p>
          {store && store.donatorRanks.length > 0 && <RanksPanel store={store} />}
        </aside>
      </div>
    </section>
  );
}
