import type { ShopCard } from "../../api/myShopCalls";
import { productFromServer, type Product } from "../../api/storeCatalogue";
import { serverAddress } from "../../shell/navIcons";
import { usePageState } from "../../shell/usePage";
import { ProductPicture, type Box } from "../store/ProductPicture";

/** A single game item looked up as a product showing that object. */
function itemAsProduct(card: ShopCard): Product {
  return productFromServer({ id: `item-${card.obj}`, title: card.title, grants: [{ type: "item", obj: card.obj }] });
}

/**
 * A face-up card's picture: a cosmetic's icon or the card's own picture filling the slot;
 * a bundle's first three item icons stacked (a press looks inside); else the product's
 * or the item's picture, an icon only.
 */
export function CardPicture({ card, box, onBundle }: { card: ShopCard; box: Box; onBundle?: () => void }) {
  const { info } = usePageState();
  const at = (url: string) => serverAddress(info?.apiBase ?? "", url);
  const fill = card.cosmetic?.iconUrl ?? card.pictureUrl;
  if (fill) return <img class="shop-pic-fill pixel" src={at(fill)} alt="" />;
  if (card.items.length > 0) {
    const stack = card.items.slice(0, 3);
    return (
      <button class="shop-pic-stack" aria-label={`Look inside ${card.title}`} onClick={onBundle}>
        {stack.map((item, i) =>
          item.iconUrl ? <img key={i} class={`pixel shop-stack-${i}`} src={at(item.iconUrl)} alt="" /> : <span key={i} class={`shop-stack-${i} shop-stack-blank`} />,
        )}
      </button>
    );
  }
  const product = card.product ?? (card.obj !== null ? itemAsProduct(card) : null);
  if (!product) return <span class="shop-pic-none muted">{card.title}</span>;
  return <ProductPicture product={product} iconOnly box={box} none={<span class="shop-pic-none muted">{card.title}</span>} />;
}
