import type { ComponentChildren } from "preact";
import type { TokenPack } from "../../api/packFormat";
import { formatMoney } from "../../api/packFormat";
import { buyTokenPack } from "../../actions/checkout";
import { groupNumber } from "../../shell/format";
import { usePage } from "../../shell/usePage";
import { TokenIcon } from "../../components/TokenIcon";
import { packArt, packDiscount, pricePer1000 } from "./rules";
import "./tokens.css";

/** The ribbon and the tag over a pack's corners. */
function PackMarks({ pack }: { pack: TokenPack }) {
  return (
    <>
      {pack.ribbon && <span class="pack-ribbon bold">{pack.ribbon}</span>}
      {pack.tag && <span class="pack-tag bold">{pack.tag}</span>}
    </>
  );
}

/** The tokens with their bonus, the prices with the discount (and `children` after them), and the price per 1,000. */
function PackLines({ pack, currency, children }: { pack: TokenPack; currency: string; children?: ComponentChildren }) {
  const discount = packDiscount(pack);
  const per1000 = pricePer1000(pack);
  return (
    <>
      <span class="pack-tokens">
        <TokenIcon size={24} />
        <span class="bold orange">{groupNumber(pack.tokens)}</span>
        {pack.bonus > 0 && <span class="pack-chip pack-bonus">+{groupNumber(pack.bonus)} bonus</span>}
      </span>
      <span class="pack-prices">
        {pack.wasPrice && <s class="muted">{pack.wasPrice}</s>}
        <span class="pack-price yellow">{pack.price}</span>
        {discount > 0 && <span class="pack-chip pack-off">-{discount}%</span>}
        {children}
      </span>
      {per1000 !== null && <span class="pack-per muted">{formatMoney(per1000, currency)} per 1,000 tokens</span>}
    </>
  );
}

/** A pack of the token packs screen: pressing it picks it. */
export function PackCard({ pack, index, currency, picked, onPick }: { pack: TokenPack; index: number; currency: string; picked: boolean; onPick(): void }) {
  return (
    <button class={picked ? "pack-card slot picked" : "pack-card slot"} aria-pressed={picked} onClick={onPick}>
      <PackMarks pack={pack} />
      <img class="pack-art pixel" src={packArt(pack, index)} alt="" />
      <PackLines pack={pack} currency={currency} />
    </button>
  );
}

/**
 * A pack on the home screen: its picture leads to the token packs screen, and the button
 * beside the price buys it with the character picked in the dialog.
 */
export function FeaturedPackCard({ pack, index, payments, currency = "EUR" }: { pack: TokenPack; index: number; payments: boolean; currency?: string }) {
  const page = usePage();
  return (
    <div class="pack-card featured-pack slot">
      <PackMarks pack={pack} />
      <button class="featured-pack-art" aria-label={`${groupNumber(pack.total)} tokens`} onClick={() => page.go("/store/tokens")}>
        <img class="pixel" src={packArt(pack, index)} alt="" />
      </button>
      <PackLines pack={pack} currency={currency}>
        <button class="btn-green btn-compact featured-pack-buy" onClick={() => buyTokenPack(page, { pack, payments, quote: null })}>
          {payments ? "Buy" : "Give (test)"}
        </button>
      </PackLines>
    </div>
  );
}
