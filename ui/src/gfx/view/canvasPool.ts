// The 3D views' canvases, kept for the page's life and handed from view to view.
// WebKit keeps a dropped canvas's WebGL context until the garbage collector finds the
// canvas (and past 16 loses the oldest, with a warning), so a canvas per showing grew the
// page by a context, its drawing buffers and its compiled shaders each time a view came
// back. With the pool the page holds as many contexts as it ever showed views at once.

const parked: HTMLCanvasElement[] = [];

// A context lost while its canvas waits (the system took it back) cannot draw again.
function letGo(event: Event): void {
  const at = parked.indexOf(event.target as HTMLCanvasElement);
  if (at >= 0) parked.splice(at, 1);
}

/** A canvas for a 3D view in `doc`: one given back earlier, or a new one. */
export function takeViewCanvas(doc: Document): HTMLCanvasElement {
  for (let canvas = parked.pop(); canvas; canvas = parked.pop()) {
    canvas.removeEventListener("webglcontextlost", letGo);
    if (canvas.ownerDocument === doc) return canvas;
  }
  return doc.createElement("canvas");
}

/**
 * Takes a view's canvas back: out of the page, bare of the view's attributes, and one pixel
 * big, which frees its drawing buffer while it waits. A canvas whose context was lost, or
 * that no viewer could use, cannot draw again and is let go.
 */
export function giveBackViewCanvas(canvas: HTMLCanvasElement, unusable: boolean): void {
  canvas.remove();
  for (const name of canvas.getAttributeNames()) canvas.removeAttribute(name);
  canvas.width = 1;
  canvas.height = 1;
  if (unusable || parked.includes(canvas)) return;
  parked.push(canvas);
  canvas.addEventListener("webglcontextlost", letGo);
}
