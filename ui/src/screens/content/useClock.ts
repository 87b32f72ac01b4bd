import { useEffect, useState } from "preact/hooks";

/**
 * The time now, renewed every `everyMs` while the view is shown: on the wall clock's
 * boundaries (each whole second for 1000), so that the countdowns of a screen change at
 * the same moment and the page redraws once for all of them.
 */
export function useClock(everyMs: number): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout>;
    const next = () => everyMs - (Date.now() % everyMs);
    const tick = () => {
      setNow(Date.now());
      timer = setTimeout(tick, next());
    };
    timer = setTimeout(tick, next());
    return () => clearTimeout(timer);
  }, [everyMs]);
  return now;
}
