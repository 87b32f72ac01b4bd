import type { Offer, Trade } from "../../api/tradingPostCalls";
import { groupNumber } from "../../shell/format";
import { nameAsShown } from "../../shell/names";
import { fullPrice, shortPrice, timeSince } from "./rules";

function Price({ coins }: { coins: number }) {
  return (
    <td class="yellow num" title={fullPrice(coins)}>
      {shortPrice(coins)}
    </td>
  );
}

export function OffersTable({ offers, now }: { offers: Offer[]; now: number }) {
  return (
    <table class="game-table tp-table tp-wide">
      <thead>
        <tr>
          <th>Item</th>
          <th>Offer</th>
          <th class="num">Quantity</th>
          <th class="num">Price each</th>
          <th>Player</th>
          <th>Listed</th>
        </tr>
      </thead>
      <tbody>
        {offers.map((o, i) => (
          <tr key={i}>
            <td class="white">{o.item}</td>
            <td>{o.kind === "buy" ? <span class="orange">Buying</span> : <span class="green">Selling</span>}</td>
            <td class="white num">{groupNumber(o.quantity)}</td>
            <Price coins={o.price} />
            <td class="white tp-player">
              <span class={o.sellerOnline ? "tp-dot online" : "tp-dot"} role="img" aria-label={o.sellerOnline ? "Online" : "Offline"} title={o.sellerOnline ? "Online" : "Offline"} />
              {nameAsShown(o.seller)}
            </td>
            <td class="muted">{timeSince(o.listedAt, now)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

export function TradesTable({ trades, now }: { trades: Trade[]; now: number }) {
  return (
    <table class="game-table tp-table tp-wide">
      <thead>
        <tr>
          <th>Item</th>
          <th class="num">Quantity</th>
          <th class="num">Price each</th>
          <th>Seller</th>
          <th>Buyer</th>
          <th>When</th>
        </tr>
      </thead>
      <tbody>
        {trades.map((t, i) => (
          <tr key={i}>
            <td class="white">{t.item}</td>
            <td class="white num">{groupNumber(t.quantity)}</td>
            <Price coins={t.price} />
            <td class="white">{nameAsShown(t.seller)}</td>
            <td class="white">{nameAsShown(t.buyer)}</td>
            <td class="muted">{timeSince(t.tradedAt, now)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
