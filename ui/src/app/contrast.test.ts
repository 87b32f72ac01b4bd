// The text colours of the base sheet against the surfaces they are drawn on, taken from
// the real sheet and the real pictures. The surfaces are textures, which axe cannot
// measure, so each colour is held to 4.5:1 against the lightest pixel of its surface.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { inflateSync } from "node:zlib";
import { describe, expect, it } from "vitest";
import { decodePng } from "../gfx/png/decode";
import { contrast, kLightestSurface, luminance } from "../shell/readableColour";

const kUi = join(__dirname, "..", "..");
const kSheet = readFileSync(join(kUi, "src", "styles", "base.css"), "utf8");

type Rgb = [number, number, number];

function sheetColour(name: string): Rgb {
  const m = new RegExp(`--${name}:\\s*#([0-9a-f]{6});`, "i").exec(kSheet);
  if (!m) throw new Error(`--${name} is not in the base sheet`);
  const hex = m[1]!;
  return [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16)) as Rgb;
}

/** The lightest opaque pixel of a picture, inside `inset` pixels from its edges (a nine-slice's fill). */
async function lightestPixel(picture: string, inset = 0): Promise<Rgb> {
  const image = await decodePng(new Uint8Array(readFileSync(join(kUi, "public", "assets", "ui", picture))), async (d) => new Uint8Array(inflateSync(d)));
  let best: Rgb = [0, 0, 0];
  for (let y = inset; y < image.height - inset; y++) {
    for (let x = inset; x < image.width - inset; x++) {
      const at = (y * image.width + x) * 4;
      if (image.rgba[at + 3]! < 255) continue;
      const rgb: Rgb = [image.rgba[at]!, image.rgba[at + 1]!, image.rgba[at + 2]!];
      if (luminance(rgb) > luminance(best)) best = rgb;
    }
  }
  return best;
}

const kAll = ["orange", "yellow", "white", "muted", "green", "red"];
// Which text colours each surface carries: the stone buttons draw orange, and their
// coloured labels in yellow, white or green; the green buttons draw white.
const kSurfaces: { surface: string; background: () => Promise<Rgb>; text: string[] }[] = [
  { surface: "the page's backdrop", background: () => lightestPixel("tex_dark.png"), text: kAll },
  { surface: "a panel", background: () => lightestPixel("tex_brown.png"), text: kAll },
  { surface: "a slot", background: async () => sheetColour("slot"), text: kAll },
  { surface: "a stone button", background: () => lightestPixel("stone9.png", 8), text: ["orange", "yellow", "white", "green"] },
  { surface: "a chosen stone button", background: () => lightestPixel("stone9_red.png", 8), text: ["orange", "yellow", "white", "green"] },
  { surface: "a green button", background: () => lightestPixel("btn-green-tile.png"), text: ["white"] },
  { surface: "a small green button", background: () => lightestPixel("btn-small-tile.png"), text: ["white"] },
  { surface: "a red chip", background: async () => sheetColour("chip-red"), text: ["white"] },
];

describe("text contrast on the page's own surfaces", () => {
  it.each(kSurfaces)("$surface keeps 4.5:1 for its text", async ({ background, text }) => {
    const under = await background();
    const low = text.map((name) => ({ name, ratio: Math.round(contrast(sheetColour(name), under) * 100) / 100 })).filter((c) => c.ratio < 4.5);
    expect(low).toEqual([]);
  });

  // Server colours are lifted against one surface: it must be the lightest they sit on.
  it("lifts server colours against the lightest of the backdrop, a panel and a slot", async () => {
    expect(await lightestPixel("tex_brown.png")).toEqual(kLightestSurface);
    for (const under of [await lightestPixel("tex_dark.png"), sheetColour("slot")]) expect(luminance(under)).toBeLessThanOrEqual(luminance(kLightestSurface));
  });

  it("measures contrast as WCAG does", () => {
    expect(contrast([255, 255, 255], [0, 0, 0])).toBeCloseTo(21, 5);
    expect(contrast([0x76, 0x76, 0x76], [255, 255, 255])).toBeCloseTo(4.54, 2);
  });
});
