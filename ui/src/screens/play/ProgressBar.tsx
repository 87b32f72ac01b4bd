import type { ProgressEvent } from "../../contract";
import { progressBar } from "./rules";
import "./play.css";

export function ProgressBar({ progress }: { progress: ProgressEvent }) {
  const bar = progressBar(progress);
  if (!bar) return null;
  const known = bar.fraction !== null;
  return (
    <div
      class={known ? "progress slot" : "progress slot indeterminate"}
      role="progressbar"
      aria-label={progress.message || "Progress"}
      aria-valuemin={0}
      aria-valuemax={known ? 100 : undefined}
      aria-valuenow={known ? Math.round(bar.fraction! * 100) : undefined}
      aria-valuetext={bar.label ?? undefined}
    >
      <div class="progress-fill" style={known ? { width: `${bar.fraction! * 100}%` } : undefined} />
      {bar.label && <span class="progress-text white">{bar.label}</span>}
    </div>
  );
}
