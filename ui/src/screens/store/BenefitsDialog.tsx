// What each donator rank brings, as a table with a column per rank.
import { useRef } from "preact/hooks";
import { useModalFocus } from "../../components/useModalFocus";
import type { StoreRecord } from "../../api/storeCatalogue";
import { RankBadge } from "./RankBadge";
import { rankColour, shortMin } from "./ranks";
import "./BenefitsDialog.css";

export function BenefitsDialog({ store, onClose }: { store: StoreRecord; onClose: () => void }) {
  const ranks = store.donatorRanks;
  // A row is shown only when it has a value for every rank.
  const rows = store.donatorBenefits.filter((b) => b.values.length === ranks.length);
  const panel = useRef<HTMLDivElement>(null);
  useModalFocus(panel, onClose);
  return (
    <div class="backdrop" onPointerDown={(e) => e.target === e.currentTarget && onClose()}>
      <div ref={panel} tabIndex={-1} class="panel bd" role="dialog" aria-modal="true" aria-label="Donator Benefits">
        <div class="bd-head">
          <h2 class="bold orange">Donator Benefits</h2>
          <button class="stone bd-close" aria-label="Close" onClick={onClose}>
            ×
          </button>
        </div>
        <div class="bd-scroll">
          <table class="bd-table">
            <thead>
              <tr>
                <th />
                {ranks.map((r) => (
                  <th key={r.name} scope="col">
                    <RankBadge rank={r} />
                    <span class="bd-rank bold" style={{ color: rankColour(r) }}>
                      {r.name}
                    </span>
                    <span class="muted bd-min">({shortMin(r.min)})</span>
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {rows.map((b) => (
                <tr key={b.text}>
                  <th scope="row" class="white bd-text">
                    {b.text}
                  </th>
                  {b.values.map((v, i) => (
                    <td key={i} class={v === true ? "green" : v === false ? "muted" : "yellow"}>
                      {v === true ? "✓" : v === false ? "✗" : v}
                    </td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </div>
    </div>
  );
}
