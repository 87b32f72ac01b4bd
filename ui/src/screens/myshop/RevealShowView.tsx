import { useMemo, useRef } from "preact/hooks";
import type { JSX } from "preact";
import { bundleText } from "../../actions/myShopTexts";
import { TokenIcon } from "../../components/TokenIcon";
import { useModalFocus } from "../../components/useModalFocus";
import { groupNumber } from "../../shell/format";
import { CardPicture } from "./CardPicture";
import type { ShowState } from "./revealShow";
import { effectsFor, kTierShows, type Effects } from "./tiers";
import "./reveal.css";

type Style = JSX.CSSProperties & Record<`--${string}`, string>;

const polar = (angle: number, distance: number) => {
  const r = (angle * Math.PI) / 180;
  return { dx: `${Math.round(Math.cos(r) * distance)}px`, dy: `${Math.round(Math.sin(r) * distance)}px` };
};

// Smoke drifts behind the card, sparks fly in front of it.
function Smoke({ effects }: { effects: Effects }) {
  return (
    <div class="show-burst show-smoke" aria-hidden="true">
      {effects.smoke.map((p, i) => {
        const { dx, dy } = polar(p.angle, p.distance);
        const style: Style = { "--dx": dx, "--dy": dy, width: `${p.size}px`, height: `${p.size}px`, background: p.colour, animationDelay: `${p.delay}ms` };
        return <span key={i} class="show-puff" style={style} />;
      })}
    </div>
  );
}

function Sparks({ effects }: { effects: Effects }) {
  return (
    <div class="show-burst" aria-hidden="true">
      {effects.sparks.map((s, i) => {
        const { dx, dy } = polar(s.angle, s.distance);
        const style: Style = { "--dx": dx, "--dy": dy, width: `${s.size}px`, height: `${s.size}px`, background: s.colour, animationDelay: `${s.delay}ms` };
        return <span key={i} class="show-spark" style={style} />;
      })}
    </div>
  );
}

function Fireworks({ effects }: { effects: Effects }) {
  return (
    <>
      {effects.fireworks.map((f, i) => (
        <span key={i} class="show-firework" aria-hidden="true" style={{ left: `${f.x}%`, top: `${f.y}%`, width: `${f.width}vw`, height: `${f.width}vw`, animationDelay: `${f.delay}ms` }}>
          {Array.from({ length: f.rays }, (_, r) => (
            <span key={r} class="show-firework-ray" style={{ transform: `rotate(${(r * 360) / f.rays}deg)`, background: f.colours[r % 2], animationDelay: `${f.delay}ms` }} />
          ))}
        </span>
      ))}
    </>
  );
}

/** The full-screen reveal show; a click anywhere, Enter, Space or Escape moves a bang on. */
export function RevealShowView({ state, onClick }: { state: ShowState; onClick(): void }) {
  // The show holds the focus while it runs, so the keys move it on rather than press what
  // lies under it.
  const stage = useRef<HTMLDivElement>(null);
  useModalFocus(stage, onClick, stage);
  const { phase, card } = state;
  const tier = card?.tier ?? "common";
  const show = kTierShows[tier];
  // Fixed for the card while it is shown.
  const effects = useMemo(() => (card ? effectsFor(card.tier, Math.min(innerWidth, innerHeight)) : null), [card]);
  const queued = state.queued;
  return (
    <div
      ref={stage}
      tabIndex={-1}
      class={`show show-${phase} show-${tier}`}
      role="dialog"
      aria-modal="true"
      aria-label="Reveal"
      onClick={onClick}
      onKeyDown={(e) => {
        if (e.key !== "Enter" && e.key !== " ") return;
        e.preventDefault();
        onClick();
      }}
    >
      {phase === "bang" && card && effects && (
        <>
          {Array.from({ length: show.flashes }, (_, i) => (
            <span key={`f${i}`} class="show-flash" style={{ animationDelay: `${i * 260}ms` }} />
          ))}
          {Array.from({ length: show.rays }, (_, i) => (
            <span key={`r${i}`} class={`show-rays show-rays-${i}`} />
          ))}
          {Array.from({ length: show.halos }, (_, i) => (
            <span key={`h${i}`} class={`show-halo show-halo-${i}`} />
          ))}
          {Array.from({ length: show.rings }, (_, i) => (
            <span key={`g${i}`} class="show-ring" style={{ animationDelay: `${i * 180}ms` }} />
          ))}
          <Fireworks effects={effects} />
          <Smoke effects={effects} />
          <Sparks effects={effects} />
        </>
      )}
      <div class="show-stage">
        {phase === "charge" || !card ? (
          <div class="show-card show-card-back">
            <span class="shop-gem" />
            <span class="shop-q bold yellow">?</span>
            <span class="shop-gem" />
          </div>
        ) : (
          <div class={`show-card show-card-face tier-${tier}`} style={phase === "build" ? { animationDuration: `${show.buildMs}ms` } : undefined}>
            {phase !== "build" && (
              <>
                <span class="show-tier bold">{show.name}</span>
                <div class="show-pic">
                  <CardPicture card={card} box={{ w: 150, h: 150 }} />
                  <span class="show-stamp bold">-{card.percentOff}%</span>
                </div>
                <span class="show-title bold orange">{card.title}</span>
                {card.items.length > 0 && <span class="show-contents white">{bundleText(card.items)}</span>}
                <span class="show-prices">
                  <s class="muted">{groupNumber(card.listTokens)}</s>
                  <span class="yellow show-price">
                    <TokenIcon size={32} />
                    {groupNumber(card.priceTokens)}
                  </span>
                </span>
              </>
            )}
          </div>
        )}
        {phase === "bang" && <p class="show-next muted">{queued > 0 ? `${queued} more to go · click for the next` : "Click anywhere to continue"}</p>}
      </div>
    </div>
  );
}
