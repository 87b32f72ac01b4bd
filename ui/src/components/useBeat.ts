import { useEffect, useState } from "preact/hooks";

/**
 * A step of a slow repeating effect, 0 to `steps` - 1, one every `stepMs`; null while `on` is
 * false or the player asked for less motion. A timer at the effect's own pace instead of a
 * CSS animation, which the web view would redraw at the display's rate. It holds its step
 * behind a hidden window, where nobody sees it.
 */
export function useBeat(steps: number, stepMs: number, on: boolean): number | null {
  const [beat, setBeat] = useState<number | null>(null);
  useEffect(() => {
    const motion = typeof window.matchMedia === "function" ? window.matchMedia("(prefers-reduced-motion: reduce)") : null;
    let timer: ReturnType<typeof setInterval> | null = null;
    const stop = () => {
      if (timer !== null) clearInterval(timer);
      timer = null;
    };
    const start = () => {
      stop();
      if (!on || motion?.matches) {
        setBeat(null);
        return;
      }
      setBeat((b) => b ?? 0);
      if (document.visibilityState === "hidden") return;
      timer = setInterval(() => setBeat((b) => ((b ?? 0) + 1) % steps), stepMs);
    };
    start();
    motion?.addEventListener?.("change", start);
    document.addEventListener("visibilitychange", start);
    return () => {
      stop();
      motion?.removeEventListener?.("change", start);
      document.removeEventListener("visibilitychange", start);
    };
  }, [steps, stepMs, on]);
  return beat;
}
