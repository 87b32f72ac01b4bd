import { describe, expect, test } from "vitest";
import { hsl } from "../testModels";
import { IconTables, paletteColour, sineTables } from "./tables";

describe("the game's tables", () => {
  test("sine and cosine are truncated, not rounded", () => {
    const { sin, cos } = sineTables();
    expect([sin[0], sin[256], sin[512], sin[1024], sin[1536]]).toEqual([0, 46340, 65535, 0, -65535]);
    expect([cos[0], cos[512], cos[1024], cos[1536]]).toEqual([65536, 0, -65535, 0]);
  });

  // Worked by hand (and checked against a separate script) from the HSL formulas.
  test.each([
    ["grey lightness 86 at 0.6", hsl(0, 0, 86), 0.6, 0xcdc6c5],
    ["near white at brightness 1", 127, 1.0, 0xfefdfd],
    ["near white at 0.6", 127, 0.6, 0xfefefe],
    ["a saturated green", hsl(20, 7, 64), 0.6, 0x40fb20],
    ["a dark blue at 0.75", hsl(40, 5, 30), 0.75, 0x22397f],
    ["black becomes 1", 0, 0.6, 1],
    ["black becomes 1 at any hue", hsl(63, 7, 0), 0.9, 1],
  ])("palette: %s", (_name, colour, brightness, rgb) => {
    expect(paletteColour(colour, brightness)).toBe(rgb);
  });

  test("palettes are made once per brightness and kept", () => {
    const tables = new IconTables();
    const a = tables.palette(0.6);
    expect(tables.palette(0.6)).toBe(a);
    expect(tables.palette(0.7)).not.toBe(a);
    expect(a[hsl(0, 0, 86)]).toBe(0xcdc6c5);
    expect(a.length).toBe(65536);
  });
});
