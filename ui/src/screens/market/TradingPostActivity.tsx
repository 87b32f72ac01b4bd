import { useMemo, useState } from "preact/hooks";
import { tradingPostRecent, type Trade } from "../../api/tradingPostCalls";
import { failureText } from "../../shell/format";
import { serverAddress } from "../../shell/navIcons";
import { usePage, usePageState } from "../../shell/usePage";
import { activityRow, kActivityRefreshMs, kActivityRows } from "./activity";
import { ItemPicture } from "./ItemPicture";
import { croppedPageIcon, itemPictureSources, type PageIcon } from "./pictureSources";
import { useEvery } from "./useEvery";
import "./activity.css";
import { Waiting } from "../../components/Waiting";

/**
 * The home's side list of the latest trades, asked again every minute. A later
 * failure keeps the trades shown; only a first load that fails says so.
 */
export function TradingPostActivity({ pageIcon }: { pageIcon?: PageIcon }) {
  const page = usePage();
  const state = usePageState();
  const [trades, setTrades] = useState<Trade[] | null>(null);
  const [failed, setFailed] = useState(false);
  const icon = useMemo(() => pageIcon ?? croppedPageIcon(page), [pageIcon]);

  useEvery(kActivityRefreshMs, async () => {
    try {
      setTrades(await tradingPostRecent(page.api));
      setFailed(false);
    } catch (error) {
      console.warn("Trading Post activity not loaded:", failureText(error));
      setFailed(true);
    }
  });

  const apiBase = state.info?.apiBase ?? "";
  const sources = itemPictureSources(page, state, icon);
  const now = Date.now();
  let body;
  if (trades === null)
    body = failed ? (
      <p class="red tp-note" role="alert">
        The Trading Post is not reachable right now.
      </p>
    ) : (
      <Waiting class="muted tp-note" />
    );
  else if (trades.length === 0) body = <p class="muted tp-note">No trades yet.</p>;
  else
    body = (
      <ul class="tp-rows">
        {trades.slice(0, kActivityRows).map((trade, i) => {
          const row = activityRow(trade, now);
          return (
            <li key={`${trade.tradedAt}-${i}`} class="tp-row" title={row.title}>
              <ItemPicture item={trade.item} obj={trade.obj} sources={sources} />
              <img class="pixel tp-sprite" src={serverAddress(apiBase, `/launcher/v2/sprite/${row.sprite}.png`)} alt={row.spriteTitle} title={row.spriteTitle} />
              <span class="tp-item white">{row.label}</span>
              <span class="tp-price yellow" title={row.priceTitle}>
                {row.price}
              </span>
              <span class="tp-when muted">· {row.when}</span>
            </li>
          );
        })}
      </ul>
    );

  return (
    <section class="panel tp-activity" aria-label="Trading Post activity">
      <div class="tp-activity-head">
        <h2 class="bold orange">Trading Post activity</h2>
        <button class="link-btn orange" onClick={() => page.go("/market")}>
          Open
        </button>
      </div>
      {body}
    </section>
  );
}
