import { beforeEach, describe, expect, it } from "vitest";
import type { MockFlag } from "../contract";
import { cube, hsl, modelJson } from "../gfx/testModels";
import { pageHarness } from "../testing/testCore";
import { itemIcon, itemTurntable, loadModel, startGfx, type ModelRequest } from "./models";

// A cube with the icon parameters of a small item: it fills the middle of the picture.
const kCubeItem = modelJson({ ...cube(40, hsl(10, 6, 90)), icon: { xan2d: 100, yan2d: 200, zan2d: 0, zoom2d: 2400, xof2d: 0, yof2d: 0 } });

const h = pageHarness();
beforeEach(() => {
  h.api.routes.set("GET /launcher/v2/model/item/4151", () => ({ json: kCubeItem }));
  h.api.routes.set("GET /launcher/v2/model/npc/9001", () => ({ json: { ...kCubeItem, kind: "npc" } }));
  h.api.routes.set("GET /auth/v2/model/character/Wren%20Ash", () => ({ json: { ...kCubeItem, kind: "character" } }));
  h.api.routes.set("GET /launcher/v2/model/podium/1?board=overall&game_mode=0", () => ({ json: { ...kCubeItem, kind: "podium" } }));
});

const paths = () => h.api.hits.map((h) => h.path);
const kinds = async (requests: ModelRequest[]) => Promise.all(requests.map(async (r) => (await loadModel(h.core.page, r))?.kind ?? null));
const kEveryKind: ModelRequest[] = [{ kind: "item", id: 4151 }, { kind: "npc", id: 9001 }, { character: "Wren Ash" }, { podium: 1, query: { board: "overall", gameMode: 0, xpMode: -1 } }];

describe("the page's models", () => {
  it.each<[string, MockFlag, (string | null)[], number]>([
    ["from the server without mock", false, ["item", "npc", "character", "podium"], 4],
    ["item and npc models from the server under the account mock, no character or podium", "auth", ["item", "npc", null, null], 2],
    ["nothing under full mock, and the server is not asked", true, [null, null, null, null], 0],
  ])("%s", async (_name, mock, expected, asked) => {
    startGfx(h.core.page, mock);
    expect(await kinds(kEveryKind)).toEqual(expected);
    expect(h.api.hits).toHaveLength(asked);
  });

  it("answers no model for a server without the endpoint, and fails on a refused format", async () => {
    startGfx(h.core.page, false);
    expect(await loadModel(h.core.page, { kind: "item", id: 1 })).toBeNull();
    h.api.routes.set("GET /launcher/v2/model/item/2", () => ({ json: { ...kCubeItem, format: 2 } }));
    await expect(loadModel(h.core.page, { kind: "item", id: 2 })).rejects.toThrow("unsupported model format 2");
  });

  it("is made once for the page: views of one character share one call", async () => {
    const first = startGfx(h.core.page, false);
    expect(startGfx(h.core.page, true)).toBe(first);
    await Promise.all([loadModel(h.core.page, { character: "Wren Ash" }), loadModel(h.core.page, { character: "Wren Ash" })]);
    await loadModel(h.core.page, { character: "Wren Ash" });
    expect(paths()).toEqual(["/auth/v2/model/character/Wren%20Ash"]);
  });

  it("has nothing to show before start-up made it", async () => {
    expect(await loadModel(h.core.page, { kind: "item", id: 4151 })).toBeNull();
    expect(await itemIcon(h.core.page, 4151, true)).toBeNull();
    expect(h.api.hits).toHaveLength(0);
  });
});

describe("item icons and turntables", () => {
  const pngSize = async (url: string) => {
    const bytes = new Uint8Array(await (await fetch(url)).arrayBuffer());
    const view = new DataView(bytes.buffer);
    return [view.getUint32(16), view.getUint32(20)];
  };

  it("draws an item's icon, doubled, whole or cropped, each asked of the server once", async () => {
    startGfx(h.core.page, false);
    const whole = await itemIcon(h.core.page, 4151, false);
    const cropped = await itemIcon(h.core.page, 4151, true);
    expect(await itemIcon(h.core.page, 4151, true)).toBe(cropped);
    expect(await pngSize(whole!)).toEqual([72, 64]);
    const [width, height] = await pngSize(cropped!);
    expect(width! < 72 && height! < 64 && width! % 2 === 0 && height! % 2 === 0).toBe(true);
    // The model is asked once per cropping; the absence of an icon is remembered too.
    expect(await itemIcon(h.core.page, 7, true)).toBeNull();
    expect(await itemIcon(h.core.page, 7, true)).toBeNull();
    expect(paths().filter((p) => p.endsWith("/7"))).toHaveLength(1);
  });

  it("makes no turntable without 3D support, and asks nothing for it", async () => {
    startGfx(h.core.page, false, { webGl: () => false });
    expect(await itemTurntable(h.core.page, 4151)).toBeNull();
    expect(h.api.hits).toHaveLength(0);
  });

  it("draws no more icons once the page is gone", async () => {
    startGfx(h.core.page, false);
    h.core.page.dispose();
    expect(await itemIcon(h.core.page, 4151, true)).toBeNull();
    expect(h.api.hits).toHaveLength(0);
  });
});
