import { render } from "preact";
import "../styles/base.css";
import { listenForSizeKeys } from "../actions/interfaceSize";
import { initNative } from "../host/native";
import { createPage } from "../shell/page";
import { routeFromHash } from "../shell/routes";
import { PageContext } from "../shell/usePage";
import { App } from "./App";
import { startUp } from "./startup";

function editable(target: EventTarget | null): boolean {
  const el = target as HTMLElement | null;
  return !!el && (el.isContentEditable || !!el.closest?.("input, textarea, [contenteditable]"));
}

async function boot() {
  // The fonts are part of the look: wait for them before the first frame.
  await Promise.all([document.fonts.load("16px Pixelify"), document.fonts.load("bold 16px Pixelify")]).catch(() => {});
  const host = initNative();
  const root = document.getElementById("app")!;
  if (host.host === "browser") document.documentElement.classList.add("web");
  else document.addEventListener("contextmenu", (e) => editable(e.target) || e.preventDefault());

  const page = createPage(host);
  // In a browser its own zoom keys stay its own; the launcher window has none.
  if (host.host === "launcher") listenForSizeKeys(page, document);
  window.addEventListener("hashchange", () => page.store.update({ route: routeFromHash(window.location.hash) }));
  render(
    <PageContext.Provider value={page}>
      <App />
    </PageContext.Provider>,
    root,
  );
  await startUp(page).catch((error) => {
    console.error("Start-up failed", error);
    page.toaster.show(error instanceof Error ? error.message : String(error));
  });
}

void boot();
