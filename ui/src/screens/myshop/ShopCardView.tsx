import type { ShopCard } from "../../api/myShopCalls";
import { bundleText, isRetired, tierLabel } from "../../actions/myShopTexts";
import { buyCard } from "../../actions/myShop";
import { TokenIcon } from "../../components/TokenIcon";
import { groupNumber } from "../../shell/format";
import { usePage } from "../../shell/usePage";
import { CardPicture } from "./CardPicture";

/** A face-down card: a press reveals it. */
export function CardBack({ slot, revealing, onReveal }: { slot: number; revealing: boolean; onReveal(): void }) {
  return (
    <button class="shop-card shop-back" aria-label={`Mystery discount ${slot + 1}: reveal`} onClick={onReveal} disabled={revealing}>
      <span class="shop-back-mark">
        <span class="shop-gem" />
        <span class="shop-q bold yellow">?</span>
        <span class="shop-gem" />
      </span>
      <span class="shop-back-word bold orange">{revealing ? "..." : "Reveal"}</span>
    </button>
  );
}

export function PriceLine({ card }: { card: ShopCard }) {
  return (
    <span class="shop-prices">
      <s class="muted">{groupNumber(card.listTokens)}</s>
      <span class="shop-price yellow">
        <TokenIcon size={24} />
        {groupNumber(card.priceTokens)}
      </span>
    </span>
  );
}

/** A face-up card, framed in its tier's colours. */
export function CardFace({ card, turning, onBundle }: { card: ShopCard; turning: boolean; onBundle(): void }) {
  const page = usePage();
  const bundle = card.items.length > 0;
  const openTitle = () => {
    if (bundle) onBundle();
    else if (card.product) page.go(`/store/item/${encodeURIComponent(String(card.product.id))}`);
  };
  return (
    <article class={`shop-card shop-face tier-${card.tier}${turning ? " turning" : ""}`} aria-label={card.title}>
      <div class="shop-pic slot">
        <CardPicture card={card} box={{ w: 180, h: 118 }} onBundle={onBundle} />
        <span class="shop-off bold">-{card.percentOff}%</span>
      </div>
      <button class="shop-title link-btn orange bold" onClick={openTitle}>
        {card.title}
      </button>
      <span class={`shop-tier tier-text-${card.tier}`} title={bundle ? bundleText(card.items) : undefined}>
        {tierLabel(card.tier)}
        {bundle && ` · ${card.items.length} items`}
      </span>
      <PriceLine card={card} />
      {card.product?.minRank && <span class="shop-rank orange">Needs {card.product.minRank} rank</span>}
      {card.bought ? (
        <span class="shop-done green bold">Bought</span>
      ) : isRetired(card) ? (
        <span class="shop-done muted">No longer in the store</span>
      ) : (
        <button class="btn-green shop-buy" onClick={() => buyCard(page, card)}>
          Buy
        </button>
      )}
    </article>
  );
}
