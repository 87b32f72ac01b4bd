import { useRef } from "preact/hooks";
import { statusLines } from "../api/worldStatus";
import { groupNumber } from "../shell/format";
import { usePageState } from "../shell/usePage";
import { useBeat } from "./useBeat";
import "./WorldStatus.css";

export function WorldStatus() {
  const { server } = usePageState();
  const lines = statusLines(server, groupNumber);
  const online = server.state === "online";
  // The online dot's glow swells and fades over four seconds, a step on each whole second.
  const dot = useRef<HTMLSpanElement>(null);
  useBeat(dot, 4, 1000, online);
  return (
    <div class="world" data-state={server.state}>
      <div class="world-head">
        <span class="muted">Status:</span>
        <span ref={dot} class={`dot dot-${lines.colour}${online ? " pulse" : ""}`} />
        <span class={`bold ${lines.colour}`}>{lines.word}</span>
      </div>
      {lines.line !== null && <div class={`world-line ${lines.lineColour}`}>{lines.line}</div>}
    </div>
  );
}
