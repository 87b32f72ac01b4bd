// The shown product: its picture beside the kicker, title, description, the notes of its
// rank, limits and stock, the quantity picker and the price row with the Buy button.
import { useState } from "preact/hooks";
import { buyProduct } from "../../actions/store";
import type { Product, StoreRecord } from "../../api/storeCatalogue";
import { TokenIcon } from "../../components/TokenIcon";
import { useClock } from "../../components/useClock";
import { groupNumber } from "../../shell/format";
import { usePage, usePageState } from "../../shell/usePage";
import { timeLeftUntil } from "../home/homeRules";
import { plainDescription } from "./description";
import { ProductPicture } from "./ProductPicture";
import { buyButton, closedState, detailKicker, detailNotes, isDiscounted, offersQuantity } from "./productState";
import { QuantityPicker, chosenQuantity, kFirstChoice, type QuantityChoice } from "./QuantityPicker";
import { totalLine } from "./quantity";
import "./ProductCard.css";
import "./ProductDetail.css";

function FormerPrice({ product }: { product: Product }) {
  if (product.wasTokens !== null) {
    return (
      <s class="muted sd-was">
        <TokenIcon size={16} />
        {groupNumber(product.wasTokens)}
      </s>
    );
  }
  return product.wasMoney ? <s class="muted sd-was">{product.wasMoney}</s> : null;
}

/** Keyed by the product, so the quantity starts at 1 whenever another product is shown. */
export function ProductDetail({ product, store }: { product: Product; store: StoreRecord }) {
  const page = usePage();
  // The time left, the sale and the ended state tick here alone, not the whole store.
  const now = useClock(1000);
  const { tokens } = usePageState();
  const [choice, setChoice] = useState<QuantityChoice>(kFirstChoice);
  const closed = closedState(product, now) !== null;
  const picker = offersQuantity(product, now);
  const quantity = picker ? chosenQuantity(choice, product.maxQuantity) : 1;
  const unit = product.priceTokens ?? 0;
  const short = picker && quantity !== null && tokens !== null && tokens < unit * quantity;
  const button = buyButton(product, store, now, quantity !== null);
  const categoryName = (id: string) => store.categories.find((c) => c.id === id)?.name ?? id;
  const saleLeft = product.onSale ? timeLeftUntil(product.saleEndsAt, now) : null;

  return (
    <article class="sd" aria-label={product.title}>
      <div class="slot sd-pic">
        <ProductPicture product={product} iconOnly box={{ w: 240, h: 210 }} greyed={closed} none={<span class="muted sd-pic-title">{product.title}</span>} />
      </div>
      <div class="sd-info">
        <div class="sd-kicker">
          {product.limited && <span class="chip-limited">Limited offer</span>}
          <span class="bold yellow">{detailKicker(product, categoryName)}</span>
        </div>
        <h2 class="sd-title orange">{product.title}</h2>
        {product.description && <p class="sd-desc white">{plainDescription(product.description)}</p>}
        {detailNotes(product, now).map((n) => (
          <p key={n.text} class={`sd-note ${n.tone}`}>
            {n.text}
          </p>
        ))}
        {picker && (
          <div class="sd-quantity">
            <QuantityPicker max={product.maxQuantity} choice={choice} onChoice={setChoice} total={(q) => totalLine(q, unit)} />
            {short && <p class="red">You have {groupNumber(tokens!)} tokens.</p>}
          </div>
        )}
        <div class="sd-price-row">
          {product.priceTokens === null ? (
            <span class="yellow sd-price">{product.money}</span>
          ) : (
            <span class="yellow sd-price">
              <TokenIcon size={26} />
              {groupNumber(product.priceTokens)}
            </span>
          )}
          <FormerPrice product={product} />
          {isDiscounted(product) && <span class="pc-mark pc-discount sd-chip">-{product.percentOff}%</span>}
          {saleLeft && <span class="orange sd-sale-left">{saleLeft}</span>}
          <button class="btn-green sd-buy" disabled={!button.enabled} onClick={() => buyProduct(page, product, quantity)}>
            {button.text}
          </button>
        </div>
      </div>
    </article>
  );
}
