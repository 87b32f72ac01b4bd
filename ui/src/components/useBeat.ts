import { useClock } from "./useClock";
import { useReducedMotion } from "./useReducedMotion";

/**
 * A step of a slow repeating effect, 0 to `steps` - 1, one every `stepMs`; null while `on` is
 * false or the player asked for less motion. A timer at the effect's own pace instead of a
 * CSS animation, which the web view would redraw at the display's rate. The step is read off
 * the wall clock, so with a `stepMs` of whole seconds it changes in the same redraw as the
 * countdowns on the screen rather than in one of its own. Behind a hidden window it holds.
 */
export function useBeat(steps: number, stepMs: number, on: boolean): number | null {
  const lessMotion = useReducedMotion();
  const moving = on && !lessMotion;
  const now = useClock(moving ? stepMs : 0);
  return moving ? Math.floor(now / stepMs) % steps : null;
}
