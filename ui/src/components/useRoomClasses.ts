import type { RefObject } from "preact";
import { useLayoutEffect } from "preact/hooks";

/** A mark on the page's root while a box has little room: its class and when it holds. */
export interface RoomRule {
  name: string;
  holds: (box: { width: number; height: number }) => boolean;
}

/**
 * Keeps the rules' classes on the root element while the box has that room. Container
 * queries would say the same, but under the interface size's zoom the two web views measure
 * a container differently (WebKit in zoomed pixels, Chromium in the page's); the box's own
 * client size reads the same in both.
 */
export function useRoomClasses(box: RefObject<HTMLElement>, rules: readonly RoomRule[]): void {
  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    const root = document.documentElement;
    const mark = () => {
      const room = { width: el.clientWidth, height: el.clientHeight };
      for (const rule of rules) root.classList.toggle(rule.name, rule.holds(room));
    };
    mark();
    const watch = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(mark);
    watch?.observe(el);
    return () => {
      watch?.disconnect();
      for (const rule of rules) root.classList.remove(rule.name);
    };
  }, [box, rules]);
}
