// The donator ranks panel: each rank with its badge and minimum, the chosen character's
// donated total and how far it is from the next rank, and the benefits table.
import { useState } from "preact/hooks";
import { chosenCharacter } from "../../actions/checkout";
import type { DonatorRank, StoreRecord } from "../../api/storeCatalogue";
import { nameAsShown } from "../../shell/names";
import { usePage, usePageState } from "../../shell/usePage";
import { BenefitsDialog } from "./BenefitsDialog";
import { RankBadge } from "./RankBadge";
import { rankColour, rankMoney, rankOf, rankProgress, rankTooltip } from "./ranks";
import "./RanksPanel.css";

function YourTotal({ ranks }: { ranks: DonatorRank[] }) {
  const page = usePage();
  const { session } = usePageState();
  const character = chosenCharacter(page);
  if (!character) return <p class="muted rp-note">{session.signedIn ? "Pick a character to see its total." : "Sign in to see your total."}</p>;
  const cents = typeof character["donated_cents"] === "number" ? (character["donated_cents"] as number) : 0;
  const held = rankOf(ranks, cents);
  const progress = rankProgress(ranks, cents);
  return (
    <div class="rp-you">
      <div class="rp-row">
        <span class="white rp-name">{nameAsShown(character.display_name || character.login_username)}</span>
        <span class={held ? "green" : "white"}>{rankMoney(ranks, cents)}</span>
      </div>
      {progress ? (
        <>
          <div class="rp-row">
            <span class="muted">Next rank</span>
            <span class="rp-rank" style={{ color: rankColour(progress.next) }}>
              <RankBadge rank={progress.next} />
              {progress.next.name}
            </span>
          </div>
          <div
            class="rp-bar slot"
            role="progressbar"
            aria-label={`Donated toward ${progress.next.name}`}
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={Math.round(progress.fill * 100)}
            aria-valuetext={progress.label}
          >
            <div class="rp-fill" style={{ width: `${progress.fill * 100}%` }} />
            <span class="rp-bar-label white">{progress.label}</span>
          </div>
          <p class="muted rp-togo">{progress.toGo}</p>
        </>
      ) : (
        <p class="green rp-note">The highest rank.</p>
      )}
    </div>
  );
}

export function RanksPanel({ store }: { store: StoreRecord }) {
  const page = usePage();
  const [benefits, setBenefits] = useState(false);
  const ranks = store.donatorRanks;
  const character = chosenCharacter(page);
  const cents = character && typeof character["donated_cents"] === "number" ? (character["donated_cents"] as number) : null;
  const own = cents === null ? null : rankOf(ranks, cents);
  return (
    <section class="panel rp" aria-label="Donator ranks">
      <h3 class="bold orange">Donator ranks</h3>
      <ul class="rp-list">
        {ranks.map((r) => (
          <li key={r.name} class="rp-row" title={rankTooltip(r)}>
            <span class="rp-rank" style={{ color: rankColour(r) }}>
              <RankBadge rank={r} />
              {r.name}
              {own === r && <span class="green"> ✓</span>}
            </span>
            <span class={own && r.min_cents <= own.min_cents ? "green" : "white"}>{r.min_cents <= 1 ? "Any" : r.min}</span>
          </li>
        ))}
      </ul>
      <YourTotal ranks={ranks} />
      {store.donatorBenefits.length > 0 && (
        <button class="stone btn rp-benefits" onClick={() => setBenefits(true)}>
          Donator benefits
        </button>
      )}
      {benefits && <BenefitsDialog store={store} onClose={() => setBenefits(false)} />}
    </section>
  );
}
