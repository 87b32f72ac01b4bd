import type { ComponentChildren } from "preact";
import type { Character } from "../../actions/account";
import { buyTokenPack, characterName } from "../../actions/checkout";
import type { PackList, TokenPack } from "../../api/packFormat";
import { formatMoney } from "../../api/packFormat";
import { groupNumber } from "../../shell/format";
import { nameAsShown } from "../../shell/names";
import { usePage, usePageState } from "../../shell/usePage";
import { PaymentBadges } from "../purchase/PaymentBadges";
import { CouponRow } from "./CouponRow";
import { RankName } from "./RankName";
import { orderCents, packArt, projection, saleSaving } from "./rules";
import type { Coupon } from "./useCoupon";

function Line({ label, children }: { label: string; children: ComponentChildren }) {
  return (
    <div class="order-line">
      <span class="muted">{label}</span>
      <span class="order-value">{children}</span>
    </div>
  );
}

function Projection({ pack, character, priceCents }: { pack: TokenPack; character: Character | null; priceCents: number }) {
  const { store } = usePageState();
  const ranks = store?.donatorRanks ?? [];
  if (!character || ranks.length === 0) return null;
  const donated = typeof character["donated_cents"] === "number" ? (character["donated_cents"] as number) : 0;
  const p = projection(ranks, donated, priceCents);
  if (!p) return null;
  if (p.kind === "reaches") {
    return (
      <p class="order-rank white" key={String(pack.id)}>
        This pack takes {characterName(character)} to <RankName rank={p.rank} />.
      </p>
    );
  }
  return (
    <p class="order-rank muted">
      After this, {p.missing} more for <RankName rank={p.rank} />.
    </p>
  );
}

export interface OrderProps {
  list: PackList;
  pack: TokenPack | null;
  index: number;
  coupon: Coupon;
  rankFor: Character | null;
  onRankFor(login: string): void;
}

/** "Your order": the picked pack, who gets what, the code, the total and the checkout button. */
export function OrderPanel({ list, pack, index, coupon, rankFor, onRankFor }: OrderProps) {
  const page = usePage();
  const { account, profiles } = usePageState();
  const characters = profiles as Character[];
  const codes = !pack?.legacy && (list.payments || list.testPurchases);
  const quote = pack && codes ? coupon.quoteFor(pack.id) : null;
  const accountName = nameAsShown(account?.username ?? "") || (rankFor ? characterName(rankFor) : "") || "—";

  if (!pack) {
    return (
      <section class="panel order" aria-label="Your order">
        <h2 class="bold orange">Your order</h2>
        <p class="muted">Pick a pack.</p>
      </section>
    );
  }
  const saving = saleSaving(pack);
  const price = quote ? quote.price : pack.price;
  const button = list.payments ? "Checkout" : list.testPurchases ? "Give (test)" : "Soon";
  return (
    <section class="panel order" aria-label="Your order">
      <h2 class="bold orange">Your order</h2>
      <div class="order-pack">
        <img class="pixel order-art" src={packArt(pack, index)} alt="" />
        <div>
          <p class="bold orange">{groupNumber(pack.tokens)} tokens</p>
          <p class="green">{pack.bonus > 0 ? `+${groupNumber(pack.bonus)} bonus tokens` : "No bonus"}</p>
        </div>
      </div>
      <Line label="You get">
        <span class="white">{groupNumber(pack.total)} tokens</span>
      </Line>
      <Line label="For">
        <span class="white">{accountName}</span> <span class="muted">· {account?.type === "vexmoor" ? "Vexmoor account" : "Discord"}</span>
      </Line>
      <Line label="Donator rank for">
        {characters.length > 1 ? (
          <select class="slot select order-select" aria-label="Donator rank for" value={rankFor?.login_username ?? ""} onChange={(e) => onRankFor(e.currentTarget.value)}>
            {characters.map((c) => (
              <option key={c.login_username} value={c.login_username}>
                {characterName(c)}
              </option>
            ))}
          </select>
        ) : (
          <span class="white">{rankFor ? characterName(rankFor) : "—"}</span>
        )}
      </Line>
      {pack.wasPrice && saving !== null && (
        <>
          <Line label="Price">
            <s class="muted">{pack.wasPrice}</s>
          </Line>
          <Line label="Sale">
            <span class="green">-{formatMoney(saving, list.currency)}</span>
          </Line>
        </>
      )}
      {codes && <CouponRow coupon={coupon} packId={pack.id} />}
      {quote?.kind === "percent_off" && (
        <Line label={`Code ${quote.code}`}>
          <span class="green">-{quote.discount}</span>
        </Line>
      )}
      {quote?.kind === "bonus_tokens" && (
        <Line label={`Code ${quote.code}`}>
          <span class="green">+{groupNumber(quote.bonusTokens)} tokens</span>
        </Line>
      )}
      <div class="order-total">
        <span class="orange bold">Total</span>
        <span>
          {quote && quote.priceCents !== quote.listPriceCents && <s class="muted">{quote.listPrice}</s>} <span class="order-price yellow">{price}</span>
        </span>
      </div>
      <Projection pack={pack} character={rankFor} priceCents={orderCents(pack, quote)} />
      {quote?.kind === "bonus_tokens" && (
        <Line label="You get">
          <span class="white">{groupNumber(quote.tokens)} tokens</span>
        </Line>
      )}
      <button
        class="btn-green order-checkout"
        disabled={!list.payments && !list.testPurchases}
        onClick={() => buyTokenPack(page, { pack, payments: list.payments, quote, rankFor })}
      >
        {button}
      </button>
      <PaymentBadges note={page.text("tokens.checkout_note")} />
    </section>
  );
}
