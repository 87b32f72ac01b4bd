import { describe, expect, it } from "vitest";
import type { RenderSet } from "../../contract";
import { productFromServer } from "../../api/storeCatalogue";
import { ProductPictures, animationFrom, frameMs, iconScale, renderJsonPath, type PictureSources } from "./pictureLookup";

/** Sources that answer from tables and count every question. */
function sources(table: {
  renders?: Record<string, RenderSet | null | "fail">;
  http?: Record<string, { status: number; body: string } | "fail">;
  pageIcons?: Record<number, string | null>;
  turntables?: Record<number, RenderSet | null>;
}) {
  const asked: string[] = [];
  const s: PictureSources = {
    async render(kind, objId) {
      asked.push(`render ${kind} ${objId}`);
      const answer = table.renders?.[`${kind} ${objId}`] ?? null;
      if (answer === "fail") throw new Error("render failed");
      return answer;
    },
    async http(path) {
      asked.push(`http ${path}`);
      const answer = table.http?.[path] ?? { status: 404, body: "{}" };
      if (answer === "fail") throw new Error("offline");
      return answer;
    },
    async pageIcon(objId) {
      asked.push(`icon ${objId}`);
      return table.pageIcons?.[objId] ?? null;
    },
    async turntable(objId) {
      asked.push(`turntable ${objId}`);
      return table.turntables?.[objId] ?? null;
    },
    server: (path) => (path.startsWith("http") ? path : `/api${path}`),
  };
  return { s, asked };
}

const product = (fields: Record<string, unknown>) => productFromServer({ id: "p", title: "P", category: "c", price_tokens: 1, ...fields });
const set = (...frames: string[]): RenderSet => ({ frames, delays: frames.map(() => 3) });

describe("a product's picture", () => {
  it.each<[string, Record<string, unknown>, Parameters<typeof sources>[0], boolean, unknown]>([
    ["media first, drawn smoothly", { media: ["/m.png"], icon_url: "/i.png", try_on: { obj: 5 } }, {}, true, { kind: "media", url: "/api/m.png" }],
    ["then the icon address", { icon_url: "https://cdn.example/i.png", try_on: { obj: 5 } }, {}, true, { kind: "icon", url: "https://cdn.example/i.png" }],
    ["then the launcher's icon render, its first frame", { try_on: { obj: 5 } }, { renders: { "icon 5": set("asset://a/00.png", "asset://a/01.png") }, pageIcons: { 5: "blob:own" } }, true, { kind: "icon", url: "asset://a/00.png" }],
    ["then the page's own icon", { try_on: { obj: 5 } }, { pageIcons: { 5: "blob:own" } }, true, { kind: "icon", url: "blob:own" }],
    ["an icon only stops there", { try_on: { obj: 5 }, renders: { item: "/launcher/v2/render/5/item.png" } }, { turntables: { 5: set("blob:t0", "blob:t1") } }, true, null],
    ["in full the turntable comes next", { try_on: { obj: 5 }, renders: { item: "/launcher/v2/render/5/item.png" } }, { turntables: { 5: set("blob:t0", "blob:t1") } }, false, { kind: "frames", frames: ["blob:t0", "blob:t1"], delays: [3, 3] }],
    [
      "then the render's animation with the address's origin",
      { renders: { item: "http://game.example/launcher/v2/render/5/item.png?v=2" } },
      { http: { "/launcher/v2/render/5/item.json?v=2": { status: 200, body: JSON.stringify({ frames: 3, frame_url: "/r/5-", info: { delays: [4, 5, 6] } }) } } },
      false,
      { kind: "frames", frames: ["http://game.example/r/5-0", "http://game.example/r/5-1", "http://game.example/r/5-2"], delays: [4, 5, 6] },
    ],
    ["a relative render gets the server address", { renders: { item: "/launcher/v2/render/5/item.png" } }, { http: { "/launcher/v2/render/5/item.json": { status: 200, body: '{"frames":2,"frame_url":"/launcher/v2/render/5/item-"}' } } }, false, { kind: "frames", frames: ["/api/launcher/v2/render/5/item-0", "/api/launcher/v2/render/5/item-1"], delays: null }],
    ["a render whose description has one frame is a single picture", { renders: { item: "/launcher/v2/render/5/item.png" } }, { http: { "/launcher/v2/render/5/item.json": { status: 200, body: '{"frames":1,"frame_url":"/x-"}' } } }, false, { kind: "frames", frames: ["/api/launcher/v2/render/5/item.png"], delays: null }],
    ["a render address of another form is asked nothing", { renders: { item: "/pictures/item.png" } }, {}, false, { kind: "frames", frames: ["/api/pictures/item.png"], delays: null }],
    ["without a render address, the launcher's item render", { try_on: { obj: 5 } }, { renders: { "item 5": set("asset://i/00.png") } }, false, { kind: "frames", frames: ["asset://i/00.png"], delays: [3] }],
    ["a failing launcher counts as no render", { try_on: { obj: 5 } }, { renders: { "icon 5": "fail", "item 5": "fail" } }, false, null],
    ["nothing at all", {}, {}, false, null],
  ])("%s", async (_name, fields, table, iconOnly, expected) => {
    expect(await new ProductPictures(sources(table).s).picture(product(fields), iconOnly)).toEqual(expected);
  });

  it("asks each thing once for the page's life, failures included", async () => {
    const { s, asked } = sources({ http: { "/launcher/v2/render/7/item.json": "fail" } });
    const pictures = new ProductPictures(s);
    const p = product({ try_on: { obj: 7 }, renders: { item: "/launcher/v2/render/7/item.png" } });
    const other = product({ id: "q", renders: { item: "/launcher/v2/render/7/item.png" } });
    await Promise.all([pictures.picture(p, false), pictures.picture(p, false), pictures.picture(p, true), pictures.picture(other, false)]);
    expect(asked.sort()).toEqual(["http /launcher/v2/render/7/item.json", "icon 7", "render icon 7", "turntable 7"]);
  });
});

describe("render descriptions", () => {
  it.each<[string, string | null]>([
    ["/launcher/v2/render/4160/item.png", "/launcher/v2/render/4160/item.json"],
    ["https://x.example:8080/launcher/v2/render/1/worn_2.png?a=1", "/launcher/v2/render/1/worn_2.json?a=1"],
    ["/launcher/v2/render/abc/item.png", null],
    ["/launcher/v2/render/1/item.gif", null],
    ["/launcher/v2/render/1/a/b.png", null],
  ])("%s asks %s", (address, path) => {
    expect(renderJsonPath(address)?.path ?? null).toBe(path);
  });

  it.each<[string, { status: number; body: string }]>([
    ["another status", { status: 304, body: '{"frames":3,"frame_url":"/a"}' }],
    ["a body that is not JSON", { status: 200, body: "<html>" }],
    ["no frame address", { status: 200, body: '{"frames":3}' }],
    ["a count that is not a whole number", { status: 200, body: '{"frames":"3","frame_url":"/a"}' }],
  ])("gives no animation for %s", (_name, answer) => {
    expect(animationFrom(answer, "")).toBeNull();
  });

  it("keeps a frame address that begins with http as it is", () => {
    expect(animationFrom({ status: 200, body: '{"frames":2,"frame_url":"https://cdn/f"}' }, "http://o")?.frames).toEqual(["https://cdn/f0", "https://cdn/f1"]);
  });
});

describe("animation and icon sizes", () => {
  it.each<[number[] | null, number, number, number]>([
    [[5, 6], 1, 2, 120],
    [null, 0, 8, 375],
    [null, 0, 100, 40],
    [[5], 1, 2, 1500],
  ])("delays %j: frame %i of %i lasts %i ms", (delays, frame, count, ms) => {
    expect(frameMs(delays, frame, count)).toBe(ms);
  });

  it.each<[{ w: number; h: number }, { w: number; h: number } | undefined, number]>([
    [{ w: 240, h: 210 }, undefined, 6],
    [{ w: 20, h: 20 }, undefined, 1],
    [{ w: 240, h: 210 }, { w: 72, h: 64 }, 3],
  ])("an icon in %j at its size %j is scaled %i times", (box, size, scale) => {
    expect(iconScale(box, size)).toBe(scale);
  });
});
