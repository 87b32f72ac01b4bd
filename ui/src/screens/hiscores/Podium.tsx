import { useEffect, useRef, useState } from "preact/hooks";
import type { HiscoresMeta, PlayerRow } from "../../api/hiscoresCalls";
import type { PodiumQuery } from "../../gfx/model/modelSource";
import { hasWebGl, loadViewer } from "../../gfx/support";
import { nameAsShown } from "../../shell/names";
import { BadgedName } from "./Badges";
import type { Opens } from "./BoardTables";
import type { HiscoresGfx } from "./gfx";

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
function Figure({ rank, name, query, gfx }: { rank: number; name: string; query: PodiumQuery; gfx: HiscoresGfx }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [drawn, setDrawn] = useState(false);
  const key = `${rank}|${name}|${query.board}|${query.gameMode}|${query.xpMode}`;

  useEffect(() => {
    setDrawn(false);
    if (!canvas.current || !hasWebGl()) return;
    let live = true;
    let release = () => {};
    void (async () => {
      try {
        const [model, viewerCode] = await Promise.all([gfx.podium(rank, query), loadViewer()]);
        if (!live || !model || model.faceCount === 0 || !canvas.current) return;
        const viewer = viewerCode.createViewer(canvas.current, {
          spin: true,
          pitch: 6,
          fill: 0.95,
          zoom: 1.1,
          zoomable: false,
          onDrawn: () => live && setDrawn(true),
          onContextLost: () => live && setDrawn(false),
        });
        release = () => viewer.release();
        await viewer.setModel(model);
      } catch (error) {
        console.warn("3D model unavailable:", error instanceof Error ? error.message : String(error));
      }
    })();
    return () => {
      live = false;
      release();
    };
  }, [key]);

  return (
    <div class="hs-figure">
      <img class={drawn ? "pixel hs-figure-pic hidden" : "pixel hs-figure-pic"} src="/assets/art/char_base.png" alt={name} width={64} height={128} />
      <canvas
        ref={canvas}
        class={drawn ? "hs-figure-3d shown" : "hs-figure-3d"}
        aria-label={placeLabel(name, rank)}
        title="Drag to turn, double-click to reset"
      />
    </div>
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
export function Podium({ rows, meta, query, gfx, opens }: { rows: PlayerRow[]; meta: HiscoresMeta | null; query: PodiumQuery; gfx: HiscoresGfx; opens: Opens }) {
  return (
    <div class="hs-podium" aria-label="Podium">
      {rows.map((row) => {
        const rank = row.rank ?? 0;
        const step = kSteps[rank] ?? kSteps[3]!;
        return (
          <div key={rank} class={`hs-place hs-place-${rank}`}>
            {rank === 1 && <Sparks />}
            <BadgedName who={row} meta={meta} onOpen={() => opens.player(row.name)} class="hs-place-name" />
            <Figure rank={rank} name={nameAsShown(row.name)} query={query} gfx={gfx} />
            <div class={`hs-step ${step.metal}`} style={{ height: `${step.height}px` }}>
              <span class="bold">{rank}</span>
            </div>
          </div>
        );
      })}
    </div>
  );
}
