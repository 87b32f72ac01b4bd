// @vitest-environment happy-dom
import { render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { blockView, kCharacterView, startGfx, type ModelRequest } from "../actions/models";
import type { GameModel } from "../gfx/model/modelFormat";
import { cube, hsl, modelJson } from "../gfx/testModels";
import type { Viewer, ViewerOptions } from "../gfx/view/viewer";
import { PageContext } from "../shell/usePage";
import { componentHarness } from "../testing/testCore";
import { until } from "../testing/until";
import { ModelView } from "./ModelView";

// A viewer that "draws" as soon as it has a model with faces, as the real one does on its first frame.
interface FakeViewer {
  canvas: HTMLCanvasElement;
  options: ViewerOptions;
  models: (GameModel | null)[];
  released: boolean;
}

const h = componentHarness();
let viewers: FakeViewer[];
let warnings: unknown[][];

function fakeViewerCode() {
  return Promise.resolve({
    kNoWebGl: "WebGL is not available",
    kViewerDefaults: {},
    createViewer(canvas: HTMLCanvasElement, options: ViewerOptions = {}): Viewer {
      const v: FakeViewer = { canvas, options, models: [], released: false };
      viewers.push(v);
      return {
        canvas,
        async setModel(model) {
          v.models.push(model);
          if (model && model.faceCount > 0) options.onDrawn?.();
        },
        snapshot: () => Promise.reject(new Error("not here")),
        setZoom() {},
        setSpin() {},
        release: () => void (v.released = true),
      };
    },
  } as unknown as Awaited<ReturnType<typeof import("../gfx/support").loadViewer>>);
}

beforeEach(() => {
  viewers = [];
  warnings = [];
  vi.spyOn(console, "warn").mockImplementation((...args: unknown[]) => void warnings.push(args));
  const json = modelJson(cube(20, hsl(0, 5, 60)));
  h.api.routes.set("GET /launcher/v2/model/item/4151", () => ({ json }));
  h.api.routes.set("GET /launcher/v2/model/item/4153", () => ({ json }));
  h.api.routes.set("GET /launcher/v2/model/npc/9001", () => ({ json: { ...json, format: 2 } }));
  h.api.routes.set("GET /auth/v2/model/character/Wrenna", () => ({ json: { ...json, kind: "character" } }));
});
afterEach(() => vi.restoreAllMocks());

async function show(model: ModelRequest | null, kind = blockView(true, false)) {
  await act(async () => {
    render(
      <PageContext.Provider value={h.core.page}>
        <ModelView model={model} kind={kind} label="A frostbrand blade, turning">
          <span class="ph">3D model</span>
        </ModelView>
      </PageContext.Provider>,
      h.root,
    );
  });
}

const canvas = () => h.root.querySelector("canvas");
const placeholderGone = () => h.root.querySelector(".model-view-placeholder")!.classList.contains("gone");
const drawn = () => canvas()?.classList.contains("shown") === true;

describe("a 3D model view", () => {
  it("keeps its placeholder until the model is drawn, then fades the canvas in with its tooltip", async () => {
    startGfx(h.core.page, false, { webGl: () => true, loadViewer: fakeViewerCode });
    await show({ kind: "item", id: 4151 });
    await until(drawn, "the model drawn");
    expect(placeholderGone()).toBe(true);
    expect(canvas()?.getAttribute("title")).toBe("Drag to turn, scroll to zoom, double-click to reset");
    expect(canvas()?.getAttribute("aria-label")).toBe("A frostbrand blade, turning");
    expect(viewers[0].options).toMatchObject({ spin: true, pitch: 6, fill: 0.9 });
    expect(viewers[0].canvas).toBe(canvas());
    expect(warnings).toEqual([]);
  });

  it("gives its viewer back when the model changes or the view goes, and the next view draws on the canvas given back", async () => {
    startGfx(h.core.page, false, { webGl: () => true, loadViewer: fakeViewerCode });
    await show({ kind: "item", id: 4151 });
    await until(drawn, "the first model drawn");
    const first = canvas()!;
    await show({ kind: "item", id: 4153 });
    await until(() => viewers.length === 2 && drawn(), "the second model drawn");
    expect(viewers[0].released).toBe(true);
    // One canvas, so one graphics context, however often the view changes.
    expect(canvas()).toBe(first);
    expect(viewers[1].canvas).toBe(first);
    expect(h.root.querySelectorAll("canvas")).toHaveLength(1);
    await act(async () => render(null, h.root));
    expect(viewers[1].released).toBe(true);
    expect(first.isConnected).toBe(false);
    // Parked bare and small: no marks of the last view, no drawing buffer to speak of.
    expect([first.getAttribute("class"), first.getAttribute("title"), first.getAttribute("aria-label")]).toEqual([null, null, null]);
    expect([first.width, first.height]).toEqual([1, 1]);
    await show({ kind: "item", id: 4151 });
    await until(drawn, "the model drawn again");
    expect(canvas()).toBe(first);
    expect(canvas()?.getAttribute("aria-label")).toBe("A frostbrand blade, turning");
  });

  it("takes a canvas of its own beside another view, and lets go of one whose context was lost", async () => {
    startGfx(h.core.page, false, { webGl: () => true, loadViewer: fakeViewerCode });
    const both = (second: boolean) =>
      act(async () => {
        render(
          <PageContext.Provider value={h.core.page}>
            <ModelView model={{ kind: "item", id: 4151 }} kind={blockView(true, false)} label="First" />
            {second && <ModelView model={{ kind: "item", id: 4153 }} kind={blockView(true, false)} label="Second" />}
          </PageContext.Provider>,
          h.root,
        );
      });
    await both(true);
    await until(() => h.root.querySelectorAll("canvas.shown").length === 2, "both models drawn");
    const [one, two] = h.root.querySelectorAll("canvas");
    expect(one).not.toBe(two);
    await act(async () => viewers[1].options.onContextLost?.());
    await both(false);
    expect(two.isConnected).toBe(false);
    await both(true);
    await until(() => h.root.querySelectorAll("canvas.shown").length === 2, "both models drawn again");
    const again = h.root.querySelectorAll("canvas");
    expect(again[0]).toBe(one);
    expect(again[1]).not.toBe(two);
    await act(async () => render(null, h.root));
  });

  it("lets go of a canvas that no viewer could use", async () => {
    let refusals = 1;
    const refusingOnce = () =>
      fakeViewerCode().then((code) => ({
        ...code,
        createViewer: (canvas: HTMLCanvasElement, options?: ViewerOptions) => {
          if (refusals-- > 0) throw new Error("the graphics context cannot make programs");
          return code.createViewer(canvas, options);
        },
      }));
    startGfx(h.core.page, false, { webGl: () => true, loadViewer: refusingOnce });
    await show({ kind: "item", id: 4151 });
    await until(() => warnings.length > 0, "the failure logged");
    expect(warnings).toEqual([["3D model unavailable:", "the graphics context cannot make programs"]]);
    const refused = canvas();
    await act(async () => render(null, h.root));
    await show({ kind: "item", id: 4151 });
    await until(drawn, "the model drawn");
    expect(canvas()).not.toBe(refused);
    await act(async () => render(null, h.root));
  });

  it("shows its placeholder again when the graphics context is lost", async () => {
    startGfx(h.core.page, false, { webGl: () => true, loadViewer: fakeViewerCode });
    await show({ kind: "item", id: 4151 });
    await until(drawn, "the model drawn");
    await act(async () => viewers[0].options.onContextLost?.());
    expect(drawn()).toBe(false);
    expect(placeholderGone()).toBe(false);
  });

  it.each<[string, ModelRequest, boolean, string, unknown[]]>([
    ["a refused model format", { kind: "npc", id: 9001 }, true, "3D model unavailable:", ["unsupported model format 2"]],
    ["no 3D support", { kind: "item", id: 4151 }, false, "3D model unavailable:", ["WebGL is not available"]],
    ["no 3D support, for a character", { character: "Wrenna" }, false, "3D character unavailable:", ["WebGL is not available"]],
  ])("keeps its placeholder and logs the failure for %s", async (_name, model, webGl, sentence, rest) => {
    startGfx(h.core.page, false, { webGl: () => webGl, loadViewer: fakeViewerCode });
    await show(model, "character" in model ? kCharacterView : blockView(true, false));
    await until(() => warnings.length > 0, "the failure logged");
    expect(warnings).toEqual([[sentence, ...rest]]);
    expect(drawn()).toBe(false);
    expect(placeholderGone()).toBe(false);
    expect(h.root.querySelector(".ph")?.textContent).toBe("3D model");
    if (!webGl) expect(canvas()).toBeNull();
  });

  it("asks for no character under mock and quietly keeps its placeholder", async () => {
    let asked = 0;
    startGfx(h.core.page, "auth", { webGl: () => true, loadViewer: () => (asked++, fakeViewerCode()) });
    await show({ character: "Wrenna" }, kCharacterView);
    await until(() => asked === 1, "the viewer's code asked for");
    await act(async () => {});
    expect(h.api.hits).toEqual([]);
    expect(drawn()).toBe(false);
    expect(warnings).toEqual([]);
  });
});
