import type { HiscoresMeta, PlayerRow } from "../../api/hiscoresCalls";
import type { PodiumQuery } from "../../api/modelCalls";
import { kPodiumView } from "../../actions/models";
import { ModelView } from "../../components/ModelView";
import { nameAsShown } from "../../shell/names";
import { BadgedName } from "./Badges";
import type { Opens } from "./BoardTables";

/** The steps: gold, silver and bronze, 76, 58 and 44 px high. */
export const kSteps: Readonly<Record<number, { metal: string; height: number }>> = {
  1: { metal: "gold", height: 76 },
  2: { metal: "silver", height: 58 },
  3: { metal: "bronze", height: 44 },
};

/** The sparks over the first place: across, down, delay in seconds. */
export const kSparks: readonly (readonly [number, number, number])[] = [
  [8, 20, 0],
  [88, 14, 0.6],
  [20, 62, 1.2],
  [80, 52, 0.3],
  [50, 4, 1.8],
  [4, 44, 0.9],
  [94, 36, 1.5],
];

export function placeLabel(name: string, rank: number): string {
  return `${name}, rank ${rank}, in 3D`;
}

/** The player's model turning over the base figure; the figure stays when there is no 3D. */
function Figure({ rank, name, query }: { rank: number; name: string; query: PodiumQuery }) {
  return (
    <ModelView model={{ podium: rank, query }} kind={kPodiumView} label={placeLabel(name, rank)} class="hs-figure">
      <img class="pixel hs-figure-pic" src="/assets/art/char_base.png" alt={name} width={64} height={128} />
    </ModelView>
  );
}

function Sparks() {
  return (
    <div class="hs-sparks" aria-hidden="true">
      {kSparks.map(([x, y, delay], i) => (
        <span key={i} class="hs-spark" style={{ left: `${x}%`, top: `${y}%`, animationDelay: `${delay}s` }} />
      ))}
    </div>
  );
}

/** The top three of a board, ranks 2, 1 and 3 from left to right. */
export function Podium({ rows, meta, query, opens }: { rows: PlayerRow[]; meta: HiscoresMeta | null; query: PodiumQuery; opens: Opens }) {
  return (
    <div class="hs-podium" role="group" aria-label="Podium">
      {rows.map((row) => {
        const rank = row.rank ?? 0;
        const step = kSteps[rank] ?? kSteps[3]!;
        return (
          <div key={rank} class={`hs-place hs-place-${rank}`}>
            {rank === 1 && <Sparks />}
            <BadgedName who={row} meta={meta} onOpen={() => opens.player(row.name)} class="hs-place-name" />
            <Figure rank={rank} name={nameAsShown(row.name)} query={query} />
            <div class={`hs-step ${step.metal}`} style={{ height: `${step.height}px` }}>
              <span class="bold">{rank}</span>
            </div>
          </div>
        );
      })}
    </div>
  );
}
