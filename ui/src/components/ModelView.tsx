import type { ComponentChildren } from "preact";
import { useEffect, useRef, useState } from "preact/hooks";
import { loadModel, requestKey, type ModelRequest, type ModelViewKind } from "../actions/models";
import type { Viewer } from "../gfx/view/viewer";
import { usePage } from "../shell/usePage";
import "./ModelView.css";

const message = (error: unknown) => (error instanceof Error ? error.message : String(error));

/**
 * A game model in 3D over its placeholder (the children). The canvas fades in once the
 * model is drawn and the placeholder goes; without 3D support, while loading, for a model
 * the server lacks or one that cannot be drawn, the placeholder stays. A new model, or the
 * view going away, releases the viewer and its graphics context.
 */
export function ModelView({ model, kind, label, class: extra = "", children }: { model: ModelRequest | null; kind: ModelViewKind; label: string; class?: string; children?: ComponentChildren }) {
  const page = usePage();
  const canvas = useRef<HTMLCanvasElement>(null);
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
    let live = true;
    let viewer: Viewer | null = null;
    void (async () => {
      try {
        const [found, code] = await Promise.all([loadModel(page, model), gfx.loadViewer()]);
        if (!live || !found || !canvas.current) return;
        viewer = code.createViewer(canvas.current, {
          ...kind.options,
          onDrawn: () => live && setDrawn(true),
          // The view stops drawing: its placeholder comes back.
          onContextLost: () => live && setDrawn(false),
        });
        await viewer.setModel(found);
      } catch (error) {
        if (live) console.warn(kind.failure, message(error));
      }
    })();
    return () => {
      live = false;
      viewer?.release();
    };
  }, [page, key, webGl]);

  return (
    <div class={`model-view ${extra}`.trim()}>
      <div class={drawn ? "model-view-placeholder gone" : "model-view-placeholder"}>{children}</div>
      {model && webGl && <canvas key={key} ref={canvas} class={drawn ? "model-view-canvas shown" : "model-view-canvas"} title={kind.tooltip} aria-label={label} role="img" />}
    </div>
  );
}
