// The demo server's item icons as they were looked at: any change to a rounding, an order or
// a colour of the rasteriser shows here as changed pixels. Redraw with
// `npm --prefix ui run icon-goldens` (and look at the pictures) when a change is meant.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { inflateSync } from "node:zlib";
import { describe, expect, test } from "vitest";
import { decodeModel } from "../model/modelFormat";
import { decodePng } from "../png/decode";
import { toRgba } from "./finish";
import { rasteriseIcon } from "./rasterise";
import { IconTables } from "./tables";
import { loadTexels } from "./texels";

const kDir = join(import.meta.dirname, "goldens");
const models = JSON.parse(readFileSync(join(kDir, "models.json"), "utf8")) as Record<string, unknown>;
const inflate = async (data: Uint8Array) => new Uint8Array(inflateSync(data));
const tables = new IconTables();

describe("golden icons of the demo items", () => {
  test.each(Object.keys(models))("item %s", async (id) => {
    const model = decodeModel(models[id]);
    const texels = model.textures ? await loadTexels(model.textures, inflate) : null;
    const drawn = toRgba(rasteriseIcon(model, tables, { texels }));
    const golden = await decodePng(new Uint8Array(readFileSync(join(kDir, `${id}.png`))), inflate);
    expect([golden.width, golden.height]).toEqual([36, 32]);
    const changed: number[] = [];
    for (let p = 0; p < 36 * 32; p++) {
      if ([0, 1, 2, 3].some((k) => drawn[4 * p + k] !== golden.rgba[4 * p + k])) changed.push(p);
    }
    expect(changed.map((p) => `(${p % 36}, ${Math.floor(p / 36)})`)).toEqual([]);
  });
});
