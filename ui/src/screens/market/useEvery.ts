import { useEffect, useRef } from "preact/hooks";
import { repeatEvery } from "./refresh";

/** Runs `ask` when the view opens and every `ms` while it stays open. */
export function useEvery(ms: number, ask: () => unknown): void {
  // The latest ask, so that a redraw does not restart the timer.
  const latest = useRef(ask);
  latest.current = ask;
  useEffect(() => repeatEvery(ms, () => latest.current()), [ms]);
}
