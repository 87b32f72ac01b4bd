// Screens other than the first load their code the first time they are opened, so the
// script the page needs before its first paint stays small. A screen once loaded is drawn
// at once when the player comes back to it (the cache lives as long as the layout).
import { createContext, type ComponentType } from "preact";
import { useContext, useEffect, useState } from "preact/hooks";
import { failureText } from "../shell/format";

type AnyScreen = ComponentType<any>;

/** Loads one screen's component from its own chunk. */
export type ScreenLoader = () => Promise<AnyScreen>;

/** The screens loaded so far, by loader. */
export type ScreenCache = Map<ScreenLoader, AnyScreen>;

export const ScreenCacheContext = createContext<ScreenCache | null>(null);

interface Props<P> {
  load: ScreenLoader;
  props: P;
}

export function LazyScreen<P extends object>({ load, props }: Props<P>) {
  const cache = useContext(ScreenCacheContext);
  const known = cache?.get(load) ?? null;
  const [state, setState] = useState<{ load: ScreenLoader; View: AnyScreen } | { load: ScreenLoader; failed: string } | null>(
    known ? { load, View: known } : null,
  );
  // The same slot may be asked for another screen: what was loaded for the last one does not count.
  const current = state?.load === load ? state : known ? { load, View: known } : null;
  useEffect(() => {
    if (current) return;
    let live = true;
    load().then(
      (View) => {
        cache?.set(load, View);
        if (live) setState({ load, View });
      },
      (error) => live && setState({ load, failed: failureText(error) }),
    );
    return () => {
      live = false;
    };
  }, [load, current !== null]);
  if (current === null) return <div class="loading orange">Loading...</div>;
  if ("failed" in current) return <div class="loading red">{current.failed}</div>;
  return <current.View {...props} />;
}
