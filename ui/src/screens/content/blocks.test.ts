import { describe, expect, it } from "vitest";
import { panelBlocks, readBlock, type Block, type PanelBlock } from "./blocks";
import { columnStyle, readRow, readRows } from "./rows";

const read = (raw: Record<string, unknown>) => readBlock({ id: "b", ...raw }) as Block & Record<string, unknown>;

describe("number fields: rounded, kept in range, the default when missing or not a number", () => {
  // [type, field, range low, range high, default]
  const kRanges: [string, string, number, number, number][] = [
    ["image", "height", 16, 600, 200],
    ["image", "scale", 1, 4, 2],
    ["products", "limit", 1, 12, 4],
    ["products", "columns", 1, 4, 4],
    ["tokenpacks", "limit", 1, 6, 3],
    ["tokenpacks", "columns", 1, 3, 3],
    ["news", "count", 1, 10, 4],
    ["tradingpost", "count", 1, 15, 6],
    ["model", "height", 80, 500, 220],
    ["spacer", "height", 4, 200, 16],
    ["home_event", "height", 120, 600, 300],
    ["home_featured", "count", 1, 8, 4],
    ["home_news", "count", 1, 10, 6],
  ];

  it.each(kRanges)("%s %s runs from %d to %d, default %d", (type, field, low, high, fallback) => {
    const value = (v: unknown) => read({ type, [field]: v })[field];
    expect(value(undefined)).toBe(fallback);
    expect(value("abc")).toBe(fallback);
    expect(value(String(low + 1))).toBe(fallback);
    expect(value(null)).toBe(fallback);
    expect(value(Number.NaN)).toBe(fallback);
    expect(value(Number.POSITIVE_INFINITY)).toBe(fallback);
    expect(value(low - 1)).toBe(low);
    expect(value(high + 1000)).toBe(high);
    expect(value(low + 1.4)).toBe(low + 1);
    expect(value(low + 1.5)).toBe(low + 2);
  });

  it.each<[unknown, number]>([
    [1000, 200],
    ["abc", 16],
    [1, 4],
    [24.5, 25],
    [undefined, 16],
  ])("a spacer of height %j is %d px", (height, px) => {
    expect(read({ type: "spacer", height })["height"]).toBe(px);
  });

  it("a model without a number id has none; one with an id keeps it in range", () => {
    expect(read({ type: "model" })["modelId"]).toBeNull();
    expect(read({ type: "model", model_id: "1301" })["modelId"]).toBeNull();
    expect(read({ type: "model", model_id: 70000 })["modelId"]).toBe(65535);
    expect(read({ type: "model", model_id: 1301.2 })["modelId"]).toBe(1301);
  });
});

describe("other fields", () => {
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ["a heading's defaults", { type: "heading" }, { text: "", size: "medium", color: "orange", align: "left" }],
    ["a heading's choices", { type: "heading", text: "Hi", size: "large", color: "muted", align: "center" }, { text: "Hi", size: "large", color: "muted", align: "center" }],
    ["an unknown colour and alignment", { type: "heading", color: "red", align: "right" }, { color: "orange", align: "left" }],
    ["a text's defaults", { type: "text", text: 42 }, { text: "", color: "white", align: "left" }],
    ["a green normal button", { type: "button", label: "Go", style: "shiny", size: "huge" }, { style: "green", size: "normal", full: false, target: null }],
    ["a large stone button", { type: "button", style: "stone", size: "large", full: true, target: { type: "url", value: "https://x.test" } }, { style: "stone", size: "large", full: true, target: { type: "url", value: "https://x.test" } }],
    ["a target that is not a pair of texts", { type: "button", target: { type: "screen", value: 3 } }, { target: null }],
    ["products: the featured mode by default", { type: "products", mode: "random", ids: ["a", 7, null, { x: 1 }] }, { mode: "featured", ids: ["a", "7"] }],
    ["trading post: offers unless recent", { type: "tradingpost", kind: "trades" }, { kind: "offers" }],
    ["a model: an item unless npc or character, spinning unless told not to", { type: "model", kind: "weapon", spin: 0 }, { kind: "item", spin: true }],
    ["a model that does not spin", { type: "model", kind: "npc", spin: false }, { kind: "npc", spin: false }],
    ["a status shows players unless told not to", { type: "status", players: "no" }, { players: true }],
    ["an image: cover unless contain", { type: "image", source: { kind: "sprite", value: "1118" }, fit: "fill" }, { kind: "sprite", value: "1118", fit: "cover" }],
    ["an image without a source", { type: "image", source: "sprite" }, { kind: "", value: "" }],
  ])("%s", (_name, raw, want) => {
    expect(read(raw)).toMatchObject(want);
  });

  it.each<[string, unknown]>([
    ["a text", "heading"],
    ["null", null],
    ["a list", [{ type: "text" }]],
    ["an unknown type", { type: "carousel" }],
    ["a type inherited by every object", { type: "constructor" }],
    ["a type that is not text", { type: 3 }],
  ])("skips %s", (_name, raw) => {
    expect(readBlock(raw)).toBeNull();
  });

  it("leaves panels out of a panel, and its unknown blocks", () => {
    const panel = read({
      type: "panel",
      title: "Outer",
      blocks: [{ id: "1", type: "text" }, { id: "2", type: "panel", blocks: [{ type: "text" }] }, "junk", { id: "3", type: "divider" }],
    }) as PanelBlock;
    expect(panelBlocks(panel).map((b) => b.id)).toEqual(["1", "3"]);
  });
});

describe("rows", () => {
  it("a row of five columns shows the first three, each share clamped to 1 to 3", () => {
    const row = readRow(
      {
        id: "r",
        widths: [0, 2.6, "wide", 1, 1],
        columns: [1, 2, 3, 4, 5].map((n) => ({ blocks: [{ id: String(n), type: "text" }] })),
      },
      0,
    )!;
    expect(row.columns.map((c) => c.share)).toEqual([1, 3, 1]);
    expect(row.columns.map((c) => (c.blocks[0] as { id: string }).id)).toEqual(["1", "2", "3"]);
  });

  it("columns without widths share alike; a column that is not an object is empty", () => {
    const row = readRow({ columns: [{ blocks: [] }, "x", { blocks: "none" }] }, 4)!;
    expect(row).toEqual({ id: "row-4", columns: [{ share: 1, blocks: [] }, { share: 1, blocks: [] }, { share: 1, blocks: [] }] });
  });

  it("skips rows that are not objects", () => {
    expect(readRows([null, "row", { id: 2, columns: [] }]).map((r) => r.id)).toEqual(["2"]);
  });

  it("a column grows with its share and is never narrower than 240 px per share, nor wider than the row", () => {
    expect(columnStyle(2)).toEqual({ flex: "2 1 0px", minWidth: "min(480px, 100%)" });
  });
});
