import { useLayoutEffect, useRef, useState } from "preact/hooks";
import type { Settings } from "../../contract";
import { kLooks } from "./looks";
import "../../components/Dialog.css";
import "./play.css";

/** "Choose your visuals": the look and the detail, then Play. */
export function VisualsDialog(props: { settings: Settings; onClose: () => void; onPlay: (look: string, graphics: string) => void }) {
  const [look, setLook] = useState(props.settings.look);
  const [hd, setHd] = useState(props.settings.graphics === "hd");
  const play = (chosen = look) => props.onPlay(chosen, hd ? "hd" : "classic");
  const panel = useRef<HTMLDivElement>(null);

  // Focus moves into the dialog as it opens: after a click on "Play Now" the focus would
  // stay on that button, and Enter would press it again instead of playing.
  useLayoutEffect(() => panel.current?.focus(), []);

  // Keys count from the moment the dialog is drawn: an early Escape must not be lost.
  useLayoutEffect(() => {
    const key = (e: KeyboardEvent) => {
      if (e.key === "Escape") props.onClose();
      const focus = document.activeElement;
      if (e.key === "Enter" && !(focus instanceof HTMLButtonElement || focus instanceof HTMLInputElement)) play();
    };
    document.addEventListener("keydown", key);
    return () => document.removeEventListener("keydown", key);
  });

  return (
    <div class="backdrop" onPointerDown={(e) => e.target === e.currentTarget && props.onClose()}>
      <div ref={panel} tabIndex={-1} class="panel dialog visuals" role="dialog" aria-modal="true" aria-label="Choose your visuals">
        <div class="visuals-head">
          <h2 class="dialog-title bold orange">Choose your visuals</h2>
          <button class="visuals-close orange" aria-label="Close" onClick={props.onClose}>
            ×
          </button>
        </div>
        <div class="visuals-cards" role="radiogroup" aria-label="Visuals">
          {kLooks.map((l) => (
            <div
              key={l.look}
              role="radio"
              tabIndex={0}
              aria-checked={l.look === look}
              class={l.look === look ? "look-card slot chosen" : "look-card slot"}
              onClick={() => setLook(l.look)}
              onDblClick={() => {
                setLook(l.look);
                play(l.look);
              }}
            >
              <img class="look-pic pixel" src={hd ? l.hd : l.ld} alt="" />
              {l.beta && <span class="look-beta bold">Beta</span>}
              {l.look === look && <span class="look-tick green bold">✓</span>}
              <span class="look-title bold orange">{l.title}</span>
              <span class="look-line muted">{l.line}</span>
            </div>
          ))}
        </div>
        <div class="visuals-foot">
          <label class="check-row" title="Vexmoor HD on. Turn it off on older machines.">
            <input type="checkbox" checked={hd} onChange={(e) => setHd(e.currentTarget.checked)} />
            <span class="white">High detail</span>
          </label>
          <div class="dialog-buttons">
            <button class="stone btn" onClick={props.onClose}>
              Cancel
            </button>
            <button class="btn-green" onClick={() => play()}>
              Play
            </button>
          </div>
        </div>
      </div>
    </div>
  );
}
