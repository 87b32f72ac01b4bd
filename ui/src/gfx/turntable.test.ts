import { describe, expect, test } from "vitest";
import { decodeModel, type GameModel } from "./model/modelFormat";
import { modelJson, pyramid } from "./testModels";
import { Turntable } from "./turntable";
import type { Viewer, ViewerOptions } from "./view/viewer";

function fakeViewer(log: string[]) {
  const created: ViewerOptions[] = [];
  const released: number[] = [];
  return {
    created,
    released,
    async loadViewer() {
      return {
        createViewer(_canvas: HTMLCanvasElement, options?: ViewerOptions): Viewer {
          created.push(options ?? {});
          return {
            canvas: _canvas,
            async setModel(model) {
              log.push(`model ${model?.faceCount}`);
            },
            async snapshot(size, yaw) {
              log.push(`snap ${size} ${yaw.toFixed(1)}`);
              return new Blob([String(yaw)]);
            },
            setZoom() {},
            setSpin() {},
            release() {
              released.push(created.length);
            },
          };
        },
      };
    },
  };
}

const models = (asked: string[]) => ({
  async model(kind: string, id: number | string): Promise<GameModel | null> {
    asked.push(`${kind}/${id}`);
    if (id === 404) return null;
    if (id === 0) return decodeModel(modelJson({ vertices: [[0, 0, 0]], faces: [], colours: [] }));
    return decodeModel(modelJson(pyramid(5, 0)));
  },
});

describe("turntable", () => {
  test("one hidden 200 px viewer; 100 snapshots every 3.6 degrees, pausing after every 20; delay 2 each", async () => {
    const log: string[] = [];
    const viewer = fakeViewer(log);
    let n = 0;
    const table = new Turntable({
      models: models([]),
      loadViewer: viewer.loadViewer,
      createCanvas: () => ({ width: 0, height: 0 }) as HTMLCanvasElement,
      pause: async () => void log.push("pause"),
      toUrl: () => `blob:${n++}`,
    });
    const set = await table.frames(7);
    expect(set?.frames.length).toBe(100);
    expect(set?.frames[99]).toBe("blob:99");
    expect(new Set(set?.delays)).toEqual(new Set([2]));
    expect(viewer.created).toEqual([{ spin: false, interactive: false, pitch: 8, fill: 0.92 }]);
    const snaps = log.filter((l) => l.startsWith("snap"));
    expect(snaps.slice(0, 3)).toEqual(["snap 200 0.0", "snap 200 3.6", "snap 200 7.2"]);
    expect(snaps[99]).toBe("snap 200 356.4");
    expect(log.indexOf("pause")).toBe(1 + 20);
    expect(log.filter((l) => l === "pause").length).toBe(4);
  });

  test("items one at a time in request order, each remembered; no model or no faces give none", async () => {
    const log: string[] = [];
    const asked: string[] = [];
    const table = new Turntable({ models: models(asked), loadViewer: fakeViewer(log).loadViewer, createCanvas: () => ({}) as HTMLCanvasElement, pause: async () => {}, toUrl: () => "u" });
    const [a, b, none, empty, again] = await Promise.all([table.frames(1), table.frames(2), table.frames(404), table.frames(0), table.frames(1)]);
    expect(a).toBe(again);
    expect(b?.frames.length).toBe(100);
    expect([none, empty]).toEqual([null, null]);
    expect(asked).toEqual(["item/1", "item/2", "item/404", "item/0"]);
    // The second item's model was set only after the first one's 100 snapshots.
    expect(log.indexOf("model 6", 1)).toBe(101);
  });

  test("the hidden viewer lives while items wait to be drawn and goes, context lost, when none is left", async () => {
    const viewer = fakeViewer([]);
    const lost: number[] = [];
    const canvas = () =>
      ({ getContext: () => ({ getExtension: () => ({ loseContext: () => lost.push(viewer.created.length) }) }) }) as unknown as HTMLCanvasElement;
    const table = new Turntable({ models: models([]), loadViewer: viewer.loadViewer, createCanvas: canvas, pause: async () => {}, toUrl: () => "u" });
    await Promise.all([table.frames(1), table.frames(2), table.frames(404)]);
    // One viewer for the three, gone after the last.
    expect([viewer.created.length, viewer.released, lost]).toEqual([1, [1], [1]]);
    // A remembered item needs no viewer; a new one makes another and lets it go too.
    await table.frames(1);
    expect(viewer.created.length).toBe(1);
    expect((await table.frames(3))?.frames.length).toBe(100);
    expect([viewer.created.length, viewer.released, lost]).toEqual([2, [1, 2], [1, 2]]);
  });

  test("without graphics support there are no turntables", async () => {
    const logged: string[] = [];
    const table = new Turntable({
      models: models([]),
      loadViewer: async () => ({
        createViewer() {
          throw new Error("WebGL is not available");
        },
      }),
      createCanvas: () => ({}) as HTMLCanvasElement,
      log: (m) => logged.push(m),
    });
    expect(await table.frames(1)).toBeNull();
    expect(await table.frames(2)).toBeNull();
    expect(logged).toEqual(["3D model unavailable: WebGL is not available"]);
  });
});
