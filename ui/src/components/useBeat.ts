import type { RefObject } from "preact";
import { useLayoutEffect } from "preact/hooks";
import { useClockTicks } from "./useClock";
import { useReducedMotion } from "./useReducedMotion";

/** The step of a slow repeating effect at a time: 0 to `steps` - 1, one every `stepMs`. */
export function beatAt(now: number, steps: number, stepMs: number): number {
  return Math.floor(now / stepMs) % steps;
}

/**
 * Marks `target` with the step of a slow repeating effect in its `data-beat`, one step every
 * `stepMs`; no mark while `on` is false or the player asked for less motion. A timer at the
 * effect's own pace instead of a CSS animation, which the web view would redraw at the
 * display's rate, and the mark set on the element itself, so that a step redraws one dot and
 * asks nothing of the view around it. The step is read off the wall clock, so with a `stepMs`
 * of whole seconds it changes in the same task as the countdowns on the screen. Behind a
 * hidden window it holds.
 */
export function useBeat(target: RefObject<HTMLElement>, steps: number, stepMs: number, on: boolean): void {
  const lessMotion = useReducedMotion();
  const moving = on && !lessMotion;
  const mark = (now: number) => {
    const element = target.current;
    if (element) element.dataset.beat = String(beatAt(now, steps, stepMs));
  };
  useLayoutEffect(() => {
    const element = target.current;
    if (!element) return;
    if (moving) mark(Date.now());
    else delete element.dataset.beat;
  }, [moving, target.current]);
  useClockTicks(moving ? stepMs : 0, mark);
}
