// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { giveBackViewCanvas, takeViewCanvas } from "./canvasPool";

// A canvas as a view leaves it: in the page, marked, drawn at its size.
function usedCanvas(): HTMLCanvasElement {
  const canvas = takeViewCanvas(document);
  document.body.append(canvas);
  canvas.className = "model-view-canvas shown";
  canvas.title = "Drag to turn";
  canvas.width = 320;
  canvas.height = 200;
  return canvas;
}

describe("the 3D views' canvas pool", () => {
  it("hands a canvas given back to the next view, out of the page, bare and one pixel big", () => {
    const canvas = usedCanvas();
    giveBackViewCanvas(canvas, false);
    expect(canvas.isConnected).toBe(false);
    expect(canvas.getAttributeNames().filter((n) => n !== "width" && n !== "height")).toEqual([]);
    expect([canvas.width, canvas.height]).toEqual([1, 1]);
    expect(takeViewCanvas(document)).toBe(canvas);
    expect(takeViewCanvas(document)).not.toBe(canvas);
  });

  it.each<[string, (canvas: HTMLCanvasElement) => Document]>([
    ["given back unusable", (canvas) => (giveBackViewCanvas(canvas, true), document)],
    ["whose context is lost while it waits", (canvas) => (giveBackViewCanvas(canvas, false), canvas.dispatchEvent(new Event("webglcontextlost")), document)],
    ["asked for by another document", (canvas) => (giveBackViewCanvas(canvas, false), document.implementation.createHTMLDocument("other"))],
  ])("makes a new canvas instead of one %s", (_name, leave) => {
    const canvas = usedCanvas();
    const doc = leave(canvas);
    const next = takeViewCanvas(doc);
    expect(next).not.toBe(canvas);
    expect(next.ownerDocument).toBe(doc);
  });

  it("keeps a canvas given back twice only once", () => {
    const canvas = usedCanvas();
    giveBackViewCanvas(canvas, false);
    giveBackViewCanvas(canvas, false);
    expect(takeViewCanvas(document)).toBe(canvas);
    expect(takeViewCanvas(document)).not.toBe(canvas);
  });
});
