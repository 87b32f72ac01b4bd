import { nextInterfaceSize, sizeKey } from "../shell/interfaceSize";
import type { Page } from "../shell/page";
import { saveSettings } from "./settings";

/**
 * Ctrl + plus, minus and 0 step the interface size and store it like any other setting.
 * Answers the function that stops listening.
 */
export function listenForSizeKeys(page: Page, target: Document): () => void {
  const onKey = (e: KeyboardEvent) => {
    const key = sizeKey(e);
    if (!key) return;
    // The web view must not zoom on its own as well.
    e.preventDefault();
    const { booted, settings } = page.store.get();
    // Before the settings are known a save would write the defaults over them.
    if (!booted) return;
    const next = nextInterfaceSize(settings.interfaceSize, key);
    if (next !== settings.interfaceSize) void saveSettings(page, { interfaceSize: next });
  };
  target.addEventListener("keydown", onKey);
  return () => target.removeEventListener("keydown", onKey);
}
