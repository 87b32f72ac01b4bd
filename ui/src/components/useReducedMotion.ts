import { useEffect, useState } from "preact/hooks";

const kQuery = "(prefers-reduced-motion: reduce)";

/** Whether the system asks for reduced motion, following changes while shown. */
export function useReducedMotion(): boolean {
  const media = typeof matchMedia === "function" ? matchMedia(kQuery) : null;
  const [reduced, setReduced] = useState(media?.matches ?? false);
  useEffect(() => {
    if (!media) return;
    const changed = () => setReduced(media.matches);
    media.addEventListener("change", changed);
    return () => media.removeEventListener("change", changed);
  }, []);
  return reduced;
}
