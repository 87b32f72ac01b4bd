// Pointer, wheel and double-click input of an interactive viewer.
import type { ViewControl } from "./viewControl";

export interface InputOptions {
  zoomable: boolean;
  now: () => number;
  /** Something changed: draw again. */
  changed: () => void;
}

/** Wires the canvas; answers a function that removes every listener. */
export function attachInput(canvas: HTMLCanvasElement, control: ViewControl, options: InputOptions): () => void {
  const pointers = new Map<number, { x: number; y: number }>();
  canvas.style.touchAction = options.zoomable ? "none" : "pan-y";
  const spread = () => {
    const [a, b] = [...pointers.values()];
    return Math.hypot(a.x - b.x, a.y - b.y);
  };

  const down = (e: PointerEvent) => {
    pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
    try {
      canvas.setPointerCapture(e.pointerId);
    } catch {
      // A pointer that is already gone cannot be captured; it ends on its own.
    }
    control.dragging = true;
    control.touched(options.now());
  };
  const move = (e: PointerEvent) => {
    const last = pointers.get(e.pointerId);
    if (!last) return;
    const now = options.now();
    if (pointers.size === 2 && options.zoomable) {
      const before = spread();
      pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
      control.pinch(before, spread(), now);
    } else if (pointers.size === 1) {
      pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
      control.drag(e.clientX - last.x, e.clientY - last.y, now);
    } else {
      pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
    }
    options.changed();
  };
  const up = (e: PointerEvent) => {
    pointers.delete(e.pointerId);
    control.dragging = pointers.size > 0;
    control.touched(options.now());
    options.changed();
  };
  const wheel = (e: WheelEvent) => {
    if (!options.zoomable) {
      // Only keep the browser from zooming the page (ctrl + wheel, or a trackpad pinch).
      if (e.ctrlKey) e.preventDefault();
      return;
    }
    e.preventDefault();
    const lines = e.deltaMode === 1 ? 16 : e.deltaMode === 2 ? 400 : 1;
    control.wheel(e.deltaY * lines, options.now());
    options.changed();
  };
  const doubleClick = () => {
    control.reset(options.now());
    options.changed();
  };

  canvas.addEventListener("pointerdown", down);
  canvas.addEventListener("pointermove", move);
  canvas.addEventListener("pointerup", up);
  canvas.addEventListener("pointercancel", up);
  canvas.addEventListener("wheel", wheel, { passive: false });
  canvas.addEventListener("dblclick", doubleClick);
  return () => {
    canvas.removeEventListener("pointerdown", down);
    canvas.removeEventListener("pointermove", move);
    canvas.removeEventListener("pointerup", up);
    canvas.removeEventListener("pointercancel", up);
    canvas.removeEventListener("wheel", wheel);
    canvas.removeEventListener("dblclick", doubleClick);
  };
}
