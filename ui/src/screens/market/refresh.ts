// Asking again on a timer while a view is open: the first ask at once, the next
// one `ms` after the previous one has finished, none after the stop.
import { kRealTimers, type Timers } from "./rules";

export function repeatEvery(ms: number, ask: () => unknown, timers: Timers = kRealTimers): () => void {
  let stopped = false;
  let pending: unknown = null;
  const tick = () => {
    pending = null;
    Promise.resolve()
      .then(ask)
      .catch(() => {})
      .finally(() => {
        if (!stopped) pending = timers.set(tick, ms);
      });
  };
  tick();
  return () => {
    stopped = true;
    if (pending !== null) timers.clear(pending);
  };
}
