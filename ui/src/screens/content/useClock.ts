import { useEffect, useState } from "preact/hooks";

/**
 * The time now, renewed every `everyMs` while the view is shown: on the wall clock's
 * boundaries (each whole second for 1000), so that the countdowns of a screen change at
 * the same moment and the page redraws once for all of them. Behind a hidden window it
 * stops, and catches up at once when the window shows again.
 */
export function useClock(everyMs: number): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | null = null;
    const hidden = () => document.visibilityState === "hidden";
    const next = () => everyMs - (Date.now() % everyMs);
    const arm = () => {
      if (timer === null && !hidden()) timer = setTimeout(tick, next());
    };
    const tick = () => {
      timer = null;
      setNow(Date.now());
      arm();
    };
    const onVisibility = () => {
      if (hidden()) {
        if (timer !== null) clearTimeout(timer);
        timer = null;
      } else if (timer === null) {
        tick();
      }
    };
    arm();
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      if (timer !== null) clearTimeout(timer);
      document.removeEventListener("visibilitychange", onVisibility);
    };
  }, [everyMs]);
  return now;
}
