import type { ShopCard } from "../../api/myShopCalls";
import { serverAddress } from "../../shell/navIcons";
import { usePageState } from "../../shell/usePage";

/**
 * A face-up card's picture: a cosmetic's icon or the card's own picture filling the slot;
 * a bundle's first three item icons stacked (a press looks inside); else the product's
 * or the item's icon.
 */
export function CardPicture({ card, onBundle }: { card: ShopCard; onBundle?: () => void }) {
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
  const product = card.product;
  const icon = product?.mediaUrl ?? product?.iconUrl ?? null;
  if (icon) return <img class={product?.mediaUrl ? "shop-pic-fill smooth" : "shop-pic-icon pixel"} src={at(icon)} alt="" />;
  return <span class="shop-pic-none muted">{card.title}</span>;
}
