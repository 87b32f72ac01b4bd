import { useLayoutEffect, useRef } from "preact/hooks";

/** Where an arrow, Home or End moves the focus from item `at` of `count`; null: not a move. */
export function rovingTarget(key: string, at: number, count: number): number | null {
  if (count === 0) return null;
  switch (key) {
    case "ArrowDown":
    case "ArrowRight":
      return (at + 1) % count;
    case "ArrowUp":
    case "ArrowLeft":
      return (at - 1 + count) % count;
    case "Home":
      return 0;
    case "End":
      return count - 1;
    default:
      return null;
  }
}

const kItems = ":scope button:not(:disabled)";

function chosen(item: HTMLElement): boolean {
  return item.classList.contains("selected") || item.hasAttribute("aria-current") || item.getAttribute("aria-pressed") === "true";
}

/**
 * A list of buttons as one Tab stop: Tab enters at the one that has been focused last, else
 * the chosen one (selected, current or pressed), else the first; the arrows (either way, as
 * the list may stand or lie), Home and End move between them; Enter and Space press.
 */
export function useRovingFocus<T extends HTMLElement>() {
  const box = useRef<T>(null);
  const items = () => [...(box.current?.querySelectorAll<HTMLElement>(kItems) ?? [])];
  const stopAt = (stop: HTMLElement | undefined) => {
    for (const item of items()) item.tabIndex = item === stop ? 0 : -1;
  };
  // After every drawing, as the list or its choice may have changed.
  useLayoutEffect(() => {
    const all = items();
    const focused = all.find((i) => i === document.activeElement);
    stopAt(focused ?? all.find(chosen) ?? all[0]);
  });
  return {
    ref: box,
    onKeyDown: (e: KeyboardEvent) => {
      if (e.altKey || e.ctrlKey || e.metaKey) return;
      const all = items();
      const at = all.indexOf(document.activeElement as HTMLElement);
      if (at < 0) return;
      const to = rovingTarget(e.key, at, all.length);
      if (to === null) return;
      e.preventDefault();
      stopAt(all[to]);
      all[to]!.focus();
    },
    onFocusCapture: (e: FocusEvent) => {
      const target = e.target as HTMLElement;
      if (items().includes(target)) stopAt(target);
    },
  };
}
