import { statusLines } from "../api/worldStatus";
import { groupNumber } from "../shell/format";
import { usePageState } from "../shell/usePage";
import "./WorldStatus.css";

export function WorldStatus() {
  const { server } = usePageState();
  const lines = statusLines(server, groupNumber);
  return (
    <div class="world" data-state={server.state}>
      <div class="world-head">
        <span class="muted">Status:</span>
        <span class={`dot dot-${lines.colour}${server.state === "online" ? " pulse" : ""}`} />
        <span class={`bold ${lines.colour}`}>{lines.word}</span>
      </div>
      {lines.line !== null && <div class={`world-line ${lines.lineColour}`}>{lines.line}</div>}
    </div>
  );
}
