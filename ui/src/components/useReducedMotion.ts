import { useEffect, useState } from "preact/hooks";

const kQuery = "(prefers-reduced-motion: reduce)";

/** Whether the system asks for reduced motion, following changes while shown. */
export function useReducedMotion(): boolean {
  // One query for the component's life: a component that redraws each second (a beat, a
  // countdown) would otherwise make a new query list, and garbage, at every redraw.
  const [media] = useState(() => (typeof matchMedia === "function" ? matchMedia(kQuery) : null));
  const [reduced, setReduced] = useState(media?.matches ?? false);
  useEffect(() => {
    if (!media) return;
    const changed = () => setReduced(media.matches);
    media.addEventListener("change", changed);
    return () => media.removeEventListener("change", changed);
  }, []);
  return reduced;
}
