import { useEffect, useState } from "preact/hooks";
import { tradingPostOffers, tradingPostRecent, type Offer, type Trade } from "../../api/tradingPostCalls";
import { failureText, groupNumber } from "../../shell/format";
import { usePage } from "../../shell/usePage";
import { fullPrice, shortPrice } from "./rules";
import "./market.css";
import { Waiting } from "../../components/Waiting";

type Loaded = { rows: (Offer | Trade)[] } | { error: string } | null;

function ItemCell({ row }: { row: Offer | Trade }) {
  if (!("kind" in row)) return <td class="white">{row.item}</td>;
  return (
    <td class="white">
      {row.kind === "buy" ? <span class="orange">Buying </span> : <span class="green">Selling </span>}
      {row.item}
    </td>
  );
}

/**
 * The table of a content page's Trading Post block: the latest trades ("recent")
 * or the open offers, loaded once, at most `count` rows (the block clamps it).
 */
export function TradingPostBlockTable({ kind, count }: { kind: string; count: number }) {
  const page = usePage();
  const recent = kind === "recent";
  const [loaded, setLoaded] = useState<Loaded>(null);

  useEffect(() => {
    let live = true;
    const load: Promise<(Offer | Trade)[]> = recent ? tradingPostRecent(page.api) : tradingPostOffers(page.api, "");
    load.then(
      (rows) => live && setLoaded({ rows }),
      (error) => live && setLoaded({ error: failureText(error) }),
    );
    return () => {
      live = false;
    };
  }, [recent]);

  let body;
  if (loaded === null) body = <Waiting />;
  else if ("error" in loaded) body = (
      <p class="red" role="alert">
        {loaded.error}
      </p>
    );
  else if (loaded.rows.length === 0) body = <p class="muted">{recent ? "No trades yet." : "No open offers right now."}</p>;
  else
    body = (
      <table class="game-table tp-table">
        <thead>
          <tr>
            <th>Item</th>
            <th>Quantity</th>
            <th>Price each</th>
          </tr>
        </thead>
        <tbody>
          {loaded.rows.slice(0, Math.max(0, count)).map((row, i) => (
            <tr key={i}>
              <ItemCell row={row} />
              <td class="white">{groupNumber(row.quantity)}</td>
              <td class="yellow" title={fullPrice(row.price)}>
                {shortPrice(row.price)}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    );

  return (
    <div class="tp-block">
      {body}
      <button class="link-btn orange tp-open" onClick={() => page.go("/market")}>
        Open the Trading Post
      </button>
    </div>
  );
}
