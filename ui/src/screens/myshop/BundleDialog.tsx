import { useRef } from "preact/hooks";
import { useModalFocus } from "../../components/useModalFocus";
import type { ShopCard } from "../../api/myShopCalls";
import { tierLabel } from "../../actions/myShopTexts";
import { buyCard } from "../../actions/myShop";
import { groupNumber } from "../../shell/format";
import { serverAddress } from "../../shell/navIcons";
import { usePage, usePageState } from "../../shell/usePage";
import { CardPicture } from "./CardPicture";
import { PriceLine } from "./ShopCardView";

/** What a bundle holds, with its price and "Buy"; Escape or the backdrop closes it. */
export function BundleDialog({ card, onClose }: { card: ShopCard; onClose(): void }) {
  const page = usePage();
  const { info } = usePageState();
  const panel = useRef<HTMLDivElement>(null);
  useModalFocus(panel, onClose);
  const n = card.items.length;
  return (
    <div class="backdrop" onPointerDown={(e) => e.target === e.currentTarget && onClose()}>
      <div ref={panel} tabIndex={-1} class="panel dialog bundle-dialog" role="dialog" aria-modal="true" aria-label={card.title}>
        <div class="bundle-head">
          <div class="shop-pic slot bundle-pic">
            <CardPicture card={card} box={{ w: 118, h: 98 }} />
          </div>
          <div>
            <h2 class="bold orange">{card.title}</h2>
            <p class={`tier-text-${card.tier}`}>
              {tierLabel(card.tier)} · {n} {n === 1 ? "item" : "items"}
            </p>
          </div>
        </div>
        <ul class="bundle-items">
          {card.items.map((item, i) => (
            <li key={i} class="bundle-item">
              {item.iconUrl ? <img class="pixel bundle-icon" src={serverAddress(info?.apiBase ?? "", item.iconUrl)} alt="" /> : <span class="bundle-icon" />}
              <span class="white bundle-name">
                {item.name}
                {item.noted && <span class="muted"> (noted)</span>}
                {item.cosmetic && <span class="muted"> · cosmetic</span>}
              </span>
              <span class="yellow">{groupNumber(item.count)}</span>
            </li>
          ))}
        </ul>
        <div class="bundle-foot">
          <PriceLine card={card} />
          <span class="shop-off bundle-off bold">-{card.percentOff}%</span>
        </div>
        <div class="dialog-buttons">
          <button class="stone btn" onClick={onClose}>
            Close
          </button>
          {card.bought ? (
            <span class="green bold">Bought</span>
          ) : (
            <button
              class="btn-green"
              onClick={() => {
                onClose();
                buyCard(page, card);
              }}
            >
              Buy
            </button>
          )}
        </div>
      </div>
    </div>
  );
}
