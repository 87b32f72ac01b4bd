// The wiki's code loads the first time the wiki is opened: most players seldom read it,
// and the page's first script stays small.
import type { ComponentType } from "preact";
import { useEffect, useState } from "preact/hooks";
import { failureText } from "../../shell/format";

interface Props {
  slug: string;
  section?: string;
}

export function LazyWikiScreen(props: Props) {
  const [screen, setScreen] = useState<{ View: ComponentType<Props> } | { failed: string } | null>(null);
  useEffect(() => {
    let live = true;
    import("./WikiScreen").then(
      (m) => live && setScreen({ View: m.WikiScreen }),
      (error) => live && setScreen({ failed: failureText(error) }),
    );
    return () => {
      live = false;
    };
  }, []);
  if (screen === null) return <div class="loading orange">Loading...</div>;
  if ("failed" in screen) return <div class="loading red">{screen.failed}</div>;
  return <screen.View {...props} />;
}
