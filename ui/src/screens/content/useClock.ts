import { useEffect, useState } from "preact/hooks";

/**
 * The time now, renewed every `everyMs` while the view is shown: on the wall clock's
 * boundaries (each whole second for 1000), so that the countdowns of a screen change at
 * the same moment and the page redraws once for all of them. Behind a hidden window it
 * stops, and catches up at once when the window shows again. With `everyMs` 0 it holds still:
 * a view whose texts no longer change with time asks nothing of the page.
 */
export function useClock(everyMs: number): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (everyMs <= 0) return;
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
  // A still view reads the time whenever it is drawn for another reason.
  return everyMs > 0 ? now : Date.now();
}
