// A product's card: its picture slot with the marks of its state, the title and ribbon,
// and the price button. The home's featured cards and the products blocks use the same
// pieces with their own slot sizes.
import type { Product } from "../../api/storeCatalogue";
import { TokenIcon } from "../../components/TokenIcon";
import { useClock } from "../../components/useClock";
import { groupNumber } from "../../shell/format";
import { ProductPicture, type Box } from "./ProductPicture";
import { cardMarks, closedState, endsAhead } from "./productState";
import "./ProductCard.css";

/** The token picture and amount, or the money text of an older-catalogue product. */
export function ProductPrice({ product, size = 20 }: { product: Product; size?: number }) {
  if (product.priceTokens === null) return <span class="yellow store-price">{product.money ?? ""}</span>;
  return (
    <span class="store-price yellow">
      <TokenIcon size={size} />
      {groupNumber(product.priceTokens)}
    </span>
  );
}

/** The chips over a card's picture: state or tag, stock, discount and time left. */
export function CardMarksView({ product, now }: { product: Product; now: number }) {
  const marks = cardMarks(product, now);
  const corner = marks.corner;
  return (
    <>
      {corner && <span class={`pc-mark pc-corner pc-${corner.kind}`}>{corner.text}</span>}
      {marks.discount && <span class="pc-mark pc-discount">{marks.discount}</span>}
      {/* The stock sits under the discount when both are there. */}
      {marks.stock && <span class={`pc-mark pc-stock${marks.discount ? " pc-lower" : ""}`}>{marks.stock}</span>}
      {marks.ends && <span class="pc-mark pc-ends">{marks.ends}</span>}
    </>
  );
}

/**
 * The card's picture: icon only (a media picture fills the slot), greyed out when sold out or ended.
 * Only a slot whose product ends ahead ticks, each second, and only the slot redraws.
 */
export function ProductSlot({ product, slot, onOpen }: { product: Product; slot: number; onOpen?: () => void }) {
  const now = useClock(endsAhead(product, Date.now()) ? 1000 : 0);
  // Cards are at least 200 px wide; the height is what limits an icon.
  const box: Box = { w: 188, h: slot - 12 };
  return (
    // Named by its own text, the title first, so that the name holds the marks a player sees.
    <button class="slot pc-slot" style={{ height: `${slot}px` }} onClick={onOpen}>
      <span class="sr-only">{product.title}</span>
      <ProductPicture product={product} iconOnly box={box} greyed={closedState(product, now) !== null} />
      <CardMarksView product={product} now={now} />
    </button>
  );
}

export function ProductCard({
  product,
  onOpen,
  slot = 150,
  selected = false,
}: {
  product: Product;
  onOpen: () => void;
  slot?: number;
  selected?: boolean;
}) {
  return (
    // The whole card opens the product; its two buttons keep the keyboard's way in, and
    // their clicks reach the card.
    <div class={`pc${selected ? " pc-selected" : ""}`} onClick={onOpen}>
      <ProductSlot product={product} slot={slot} />
      <div class="pc-title orange" title={product.title}>
        {product.title}
      </div>
      {product.ribbon && (
        <div class="pc-ribbon muted" title={product.ribbon}>
          {product.ribbon}
        </div>
      )}
      <button class="stone pc-price">
        <ProductPrice product={product} />
      </button>
    </div>
  );
}
