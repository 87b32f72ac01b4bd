import type { ComponentChildren } from "preact";
import { useEffect, useRef, useState } from "preact/hooks";
import { loadModel, requestKey, type ModelRequest, type ModelViewKind } from "../actions/models";
import { giveBackViewCanvas, takeViewCanvas } from "../gfx/view/canvasPool";
import type { Viewer } from "../gfx/view/viewer";
import { usePage } from "../shell/usePage";
import "./ModelView.css";

const message = (error: unknown) => (error instanceof Error ? error.message : String(error));

/**
 * A game model in 3D over its placeholder (the children). The canvas fades in once the
 * model is drawn and the placeholder goes; without 3D support, while loading, for a model
 * the server lacks or one that cannot be drawn, the placeholder stays. A new model, or the
 * view going away, releases the viewer and gives its canvas, with its graphics context, back
 * to the page's pool for the next view.
 */
export function ModelView({ model, kind, label, class: extra = "", children }: { model: ModelRequest | null; kind: ModelViewKind; label: string; class?: string; children?: ComponentChildren }) {
  const page = usePage();
  const stage = useRef<HTMLDivElement>(null);
  const canvas = useRef<HTMLCanvasElement | null>(null);
  const [drawn, setDrawn] = useState(false);
  const key = model ? requestKey(model) : "";
  const webGl = page.gfx?.hasWebGl() ?? false;

  useEffect(() => {
    setDrawn(false);
    const gfx = page.gfx;
    if (!model || !gfx) return;
    if (!webGl) {
      console.warn(kind.failure, "WebGL is not available");
      return;
    }
    if (!stage.current) return;
    const mine = takeViewCanvas(stage.current.ownerDocument);
    mine.className = "model-view-canvas";
    stage.current.append(mine);
    canvas.current = mine;
    let live = true;
    let lost = false;
    let viewer: Viewer | null = null;
    void (async () => {
      try {
        const [found, code] = await Promise.all([loadModel(page, model), gfx.loadViewer()]);
        if (!live || !found) return;
        try {
          viewer = code.createViewer(mine, {
            ...kind.options,
            onDrawn: () => live && setDrawn(true),
            // The view stops drawing: its placeholder comes back.
            onContextLost: () => {
              lost = true;
              if (live) setDrawn(false);
            },
          });
        } catch (error) {
          lost = true;
          throw error;
        }
        await viewer.setModel(found);
      } catch (error) {
        if (live) console.warn(kind.failure, message(error));
      }
    })();
    return () => {
      live = false;
      viewer?.release();
      canvas.current = null;
      giveBackViewCanvas(mine, lost);
    };
  }, [page, key, webGl]);

  // The canvas is the pool's, not this render's: its marks follow the view's state here.
  useEffect(() => {
    const mine = canvas.current;
    if (!mine) return;
    mine.classList.toggle("shown", drawn);
    mine.title = kind.tooltip;
    mine.setAttribute("aria-label", label);
    mine.setAttribute("role", "img");
  });

  return (
    <div class={`model-view ${extra}`.trim()}>
      <div class={drawn ? "model-view-placeholder gone" : "model-view-placeholder"}>{children}</div>
      {model && webGl && <div class="model-view-stage" ref={stage} />}
    </div>
  );
}
