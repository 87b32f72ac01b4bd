// The personal shop's code (its cards and the reveal show) loads the first time the shop is
// opened, so the page's first script stays small.
import type { ComponentType } from "preact";
import { useEffect, useState } from "preact/hooks";
import { failureText } from "../../shell/format";

export function LazyMyShopScreen() {
  const [screen, setScreen] = useState<{ View: ComponentType } | { failed: string } | null>(null);
  useEffect(() => {
    let live = true;
    import("./MyShopScreen").then(
      (m) => live && setScreen({ View: m.MyShopScreen }),
      (error) => live && setScreen({ failed: failureText(error) }),
    );
    return () => {
      live = false;
    };
  }, []);
  if (screen === null) return <div class="loading orange">Loading...</div>;
  if ("failed" in screen) return <div class="loading red">{screen.failed}</div>;
  return <screen.View />;
}
