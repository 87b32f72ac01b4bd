import { useEffect, useState } from "preact/hooks";
import type { Character } from "../../actions/account";
import { chosenCharacter, loadTokenPacks } from "../../actions/checkout";
import { loadStore } from "../../actions/store";
import { refreshWallet } from "../../actions/wallet";
import { HeaderBar } from "../../components/HeaderBar";
import { useClock } from "../../components/useClock";
import { usePage, usePageState } from "../../shell/usePage";
import { saleChipText } from "../home/homeRules";
import { StoreBackTitle } from "./StoreBackTitle";
import "../home/home.css";
import { OrderPanel } from "./OrderPanel";
import { PackCard } from "./PackCard";
import { firstPick } from "./rules";
import { useCoupon } from "./useCoupon";
import "./tokens.css";
import { Waiting } from "../../components/Waiting";

export function TokensScreen() {
  const page = usePage();
  const s = usePageState();
  const list = s.tokenPacks;
  const [pickedId, setPickedId] = useState<string | null>(null);
  const [rankLogin, setRankLogin] = useState<string | null>(null);
  const coupon = useCoupon(() => page.api);
  const now = useClock(60_000);
  const sale = s.home?.sale ?? null;

  // Opening the screen: the balance, the store when it is not loaded (for its ranks), the packs.
  useEffect(() => {
    void refreshWallet(page);
    if (!page.store.get().store) void loadStore(page);
    void loadTokenPacks(page);
  }, [page]);

  const packs = list?.packs ?? [];
  const picked = packs.find((p) => String(p.id) === pickedId) ?? firstPick(packs);
  const index = picked ? packs.indexOf(picked) : 0;
  const characters = s.profiles as Character[];
  const rankFor = characters.find((c) => c.login_username === rankLogin) ?? chosenCharacter(page) ?? characters[0] ?? null;

  const pick = (id: string) => {
    if (id === String(picked?.id)) return;
    setPickedId(id);
    coupon.repick(id);
  };

  let choose;
  if (!list && s.tokenPacksError) choose = (
      <p class="red" role="alert">
        {s.tokenPacksError}
      </p>
    );
  else if (!list) choose = <Waiting text="Loading the packs..." />;
  else if (packs.length === 0) choose = <p class="muted">No token packs on sale right now.</p>;
  else
    choose = (
      <div class="pack-grid">
        {packs.map((p, i) => (
          <PackCard key={String(p.id)} pack={p} index={i} currency={list.currency} picked={p === picked} onPick={() => pick(String(p.id))} />
        ))}
      </div>
    );

  return (
    <section class="screen tokens">
      <HeaderBar
        account={false}
        title={<StoreBackTitle title="Buy tokens" />}
        extra={
          sale ? (
            <button class="home-sale-chip" onClick={() => page.followLink(sale.link || "launcher://store")}>
              {saleChipText(sale, now)}
            </button>
          ) : undefined
        }
        balance={<span class="muted tokens-balance-label">Your balance</span>}
      />
      <div class="tokens-body">
        <section class="panel tokens-packs" aria-label="Choose a pack">
          <h2 class="bold orange">Choose a pack</h2>
          {choose}
        </section>
        {list ? (
          <OrderPanel list={list} pack={picked} index={index} coupon={coupon} rankFor={rankFor} onRankFor={setRankLogin} />
        ) : (
          <section class="panel order" aria-label="Your order">
            <h2 class="bold orange">Your order</h2>
            <p class="muted">Pick a pack.</p>
          </section>
        )}
      </div>
    </section>
  );
}
