import type { RefObject } from "preact";
import { useLayoutEffect, useRef } from "preact/hooks";

const kFocusable = [
  "a[href]",
  "button:not(:disabled)",
  "input:not(:disabled)",
  "select:not(:disabled)",
  "textarea:not(:disabled)",
  '[tabindex]:not([tabindex="-1"])',
].join(", ");

/** The controls inside a box that Tab stops at, in reading order. */
export function focusables(box: HTMLElement): HTMLElement[] {
  return [...box.querySelectorAll<HTMLElement>(kFocusable)].filter((el) => !el.closest("[hidden], [inert]"));
}

/**
 * A modal panel's hold on the keyboard. As it opens the focus moves in (to `first`, else its
 * first control, else the panel itself, which needs tabIndex -1); Tab and Shift + Tab go
 * round inside it; Escape calls `onEscape`; once it has closed the focus goes back to what
 * had it before, or to the screen when that is gone. Keys count only while the focus is inside, so
 * of two panels one over the other only the top one answers.
 */
export function useModalFocus(panel: RefObject<HTMLElement>, onEscape: (() => void) | null, first?: RefObject<HTMLElement>): void {
  const escape = useRef(onEscape);
  escape.current = onEscape;
  useLayoutEffect(() => {
    const box = panel.current;
    if (!box) return;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const enter = () => (first?.current ?? focusables(box)[0] ?? box).focus();
    enter();

    const onKey = (e: KeyboardEvent) => {
      if (!box.contains(document.activeElement)) return;
      if (e.key === "Escape" && escape.current) {
        e.preventDefault();
        escape.current();
      } else if (e.key === "Tab") {
        const items = focusables(box);
        const at = items.indexOf(document.activeElement as HTMLElement);
        const last = items.length - 1;
        if (e.shiftKey ? at <= 0 : at === -1 || at === last) {
          e.preventDefault();
          (items[e.shiftKey ? last : 0] ?? box).focus();
        }
      }
    };
    // A focus that got out some other way (a click beside it, the web view's own keys) comes
    // back, unless it went into another dialog drawn over this one.
    const onFocusIn = (e: FocusEvent) => {
      const target = e.target as Element | null;
      if (target && !box.contains(target) && !target.closest?.('[aria-modal="true"]')) enter();
    };
    document.addEventListener("keydown", onKey);
    document.addEventListener("focusin", onFocusIn);
    return () => {
      document.removeEventListener("keydown", onKey);
      document.removeEventListener("focusin", onFocusIn);
      // After the key that closed it has been handled whole: focused at once, the opener would
      // take that key's press (Enter) and open the dialog again. Not over a dialog that has
      // taken the focus since.
      setTimeout(() => {
        if (document.activeElement?.closest?.('[aria-modal="true"]')) return;
        const back = opener && opener.isConnected && opener !== document.body ? opener : document.getElementById("content");
        back?.focus();
      }, 0);
    };
  }, []);
}
