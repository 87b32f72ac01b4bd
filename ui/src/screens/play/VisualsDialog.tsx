import { useLayoutEffect, useRef, useState } from "preact/hooks";
import { useModalFocus } from "../../components/useModalFocus";
import type { Settings } from "../../contract";
import { kLooks } from "./looks";
import "../../components/Dialog.css";
import "./play.css";

function radioStep(key: string): number {
  if (key === "ArrowRight" || key === "ArrowDown") return 1;
  if (key === "ArrowLeft" || key === "ArrowUp") return -1;
  return 0;
}

/** "Choose your visuals": the look and the detail, then Play. */
export function VisualsDialog(props: { settings: Settings; onClose: () => void; onPlay: (look: string, graphics: string) => void }) {
  const [look, setLook] = useState(props.settings.look);
  const [hd, setHd] = useState(props.settings.graphics === "hd");
  const play = (chosen = look) => props.onPlay(chosen, hd ? "hd" : "classic");
  const panel = useRef<HTMLDivElement>(null);

  // Focus moves onto the panel as it opens: after a click on "Play Now" the focus would
  // stay on that button, and Enter would press it again instead of playing. Keys count
  // from the moment the dialog is drawn: an early Escape must not be lost.
  useModalFocus(panel, props.onClose, panel);

  useLayoutEffect(() => {
    const key = (e: KeyboardEvent) => {
      const focus = document.activeElement;
      if (e.key === "Enter" && !(focus instanceof HTMLButtonElement || focus instanceof HTMLInputElement || focus?.getAttribute("role") === "radio")) play();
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
          {kLooks.map((l, i) => (
            <div
              key={l.look}
              role="radio"
              tabIndex={l.look === look ? 0 : -1}
              aria-checked={l.look === look}
              class={l.look === look ? "look-card slot chosen" : "look-card slot"}
              onClick={() => setLook(l.look)}
              onKeyDown={(e) => {
                // A radio group: the arrows choose (and Tab leaves the group), Space chooses
                // the focused card, Enter plays with it.
                const step = radioStep(e.key);
                if (step !== 0) {
                  e.preventDefault();
                  const next = kLooks[(i + step + kLooks.length) % kLooks.length]!;
                  setLook(next.look);
                  (e.currentTarget.parentElement?.children[kLooks.indexOf(next)] as HTMLElement | undefined)?.focus();
                } else if (e.key === " ") {
                  e.preventDefault();
                  setLook(l.look);
                } else if (e.key === "Enter") {
                  e.preventDefault();
                  setLook(l.look);
                  play(l.look);
                }
              }}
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
