import { inflateSync } from "node:zlib";
import { describe, expect, test } from "vitest";
import { decodeModel, type GameModel } from "../model/modelFormat";
import { decodePng } from "../png/decode";
import { hsl, modelJson } from "../testModels";
import { iconPicture } from "./iconPicture";
import { inThreadRunner } from "./iconRunner";
import { PageIcons } from "./pageIcons";
import { IconTables } from "./tables";

const straight = { xan2d: 0, yan2d: 0, zan2d: 0, zoom2d: 520, xof2d: 0, yof2d: -8 };
const square = (icon: Record<string, number> | null = straight) =>
  decodeModel(
    modelJson({
      vertices: [[-4, 0, 0], [-4, 8, 0], [4, 8, 0], [4, 0, 0]],
      faces: [[0, 1, 2], [0, 2, 3]],
      colours: [hsl(0, 0, 127), hsl(0, 0, 127)],
      flat: [true, true],
      icon: icon ?? undefined,
    }),
  );
const tables = new IconTables();
const codec = { inflate: async (d: Uint8Array) => new Uint8Array(inflateSync(d)) };
const read = (png: Uint8Array) => decodePng(png, codec.inflate);

describe("the icon for the page", () => {
  test("whole: 36 × 32 doubled; cropped: the outlined and shadowed square doubled", async () => {
    const whole = await read((await iconPicture(square(), false, tables, codec))!);
    expect([whole.width, whole.height]).toEqual([72, 64]);
    // The square's corner pixel (12, 8) becomes the 2 × 2 block at (24, 16).
    const px = (x: number, y: number) => Array.from(whole.rgba.subarray((y * 72 + x) * 4, (y * 72 + x) * 4 + 4));
    expect([px(24, 16), px(25, 17)]).toEqual([[0xcd, 0xc6, 0xc5, 255], [0xcd, 0xc6, 0xc5, 255]]);
    expect(px(0, 0)).toEqual([0, 0, 0, 0]);
    // Cropped: columns 11..21, rows 7..17 of the sprite (outline and shadow included).
    const cropped = await read((await iconPicture(square(), true, tables, codec))!);
    expect([cropped.width, cropped.height]).toEqual([22, 22]);
  });

  test.each([
    ["no faces", decodeModel(modelJson({ vertices: [[0, 0, 0]], faces: [], colours: [], icon: straight }))],
    ["no icon parameters", square(null)],
  ])("a model with %s has no icon", async (_name, model) => {
    expect(await iconPicture(model, false, tables, codec)).toBeNull();
  });

  test("cropping a picture with nothing drawn gives no icon; the whole picture is still an icon", async () => {
    const behind = square({ ...straight, zoom2d: -2000 }); // everything behind the camera
    expect(await iconPicture(behind, true, tables, codec)).toBeNull();
    expect(await iconPicture(behind, false, tables, codec)).not.toBeNull();
  });

  test("answers are remembered per item and cropping, absence and failures included", async () => {
    const asked: string[] = [];
    const models = {
      async model(kind: string, id: number | string): Promise<GameModel | null> {
        asked.push(`${kind}/${id}`);
        if (id === 2) return null;
        if (id === 3) throw new Error("unsupported model format 2");
        return square();
      },
    };
    const logged: string[] = [];
    let made = 0;
    const icons = new PageIcons({ models, runner: inThreadRunner(), toUrl: () => `blob:icon-${++made}`, log: (m) => logged.push(m) });
    const first = await Promise.all([icons.icon(1, true), icons.icon(1, true), icons.icon(1, false)]);
    // The cropped and the whole icon are drawn side by side: either may be made first.
    expect(first[0]).toBe(first[1]);
    expect(new Set(first)).toEqual(new Set(["blob:icon-1", "blob:icon-2"]));
    expect(await icons.icon(2, false)).toBeNull();
    expect(await icons.icon(2, false)).toBeNull();
    expect(await icons.icon(3, true)).toBeNull();
    expect(await icons.icon(3, true)).toBeNull();
    expect(asked).toEqual(["item/1", "item/1", "item/2", "item/3"]);
    expect(logged).toEqual(["Item icon unavailable: unsupported model format 2"]);
  });
});
