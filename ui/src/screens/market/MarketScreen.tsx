import { useState } from "preact/hooks";
import { HeaderBar } from "../../components/HeaderBar";
import { usePage } from "../../shell/usePage";
import { OffersTable, TradesTable } from "./MarketTables";
import { noOffersText } from "./rules";
import { useMarket } from "./useMarket";
import "./market.css";
import { Waiting } from "../../components/Waiting";

type List = "offers" | "recent";

/** The Trading Post: open offers, searchable by item name, and the latest trades. */
export function MarketScreen() {
  const page = usePage();
  const market = useMarket(page);
  const [list, setList] = useState<List>("offers");
  const now = Date.now();

  let body;
  if (market.failure !== null) body = (
      <p class="red tp-line" role="alert">
        {market.failure}
      </p>
    );
  else if (list === "offers") {
    const offers = market.offers;
    if (offers === null) body = <Waiting class="muted tp-line" />;
    else if (offers.list.length === 0) body = <p class="muted tp-line">{noOffersText(offers.search, page.text("market.empty"))}</p>;
    else body = <OffersTable offers={offers.list} now={now} />;
  } else {
    const trades = market.trades;
    if (trades === null) body = <Waiting class="muted tp-line" />;
    else if (trades.length === 0) body = <p class="muted tp-line">No trades yet.</p>;
    else body = <TradesTable trades={trades} now={now} />;
  }

  const search = (
    <label class="tp-search">
      <span class="orange">Search:</span>
      <input
        class="slot field"
        type="search"
        value={market.search}
        placeholder="item name"
        aria-label="Search the Trading Post"
        maxLength={60}
        onInput={(e) => market.setSearch(e.currentTarget.value)}
      />
    </label>
  );
  const tab = (id: List, label: string) => (
    <button class={list === id ? "stone btn selected" : "stone btn"} aria-pressed={list === id} onClick={() => setList(id)}>
      {label}
    </button>
  );

  return (
    <section class="screen">
      <HeaderBar title="Trading Post" extra={search} />
      <div class="tp-grid">
        <nav class="side-list tp-side" aria-label="Trading Post lists">
          {tab("offers", "Open offers")}
          {tab("recent", "Recent trades")}
          <p class="muted muted-note tp-side-note">{page.text("market.note")}</p>
        </nav>
        <div class="panel tp-main">{body}</div>
      </div>
    </section>
  );
}
