import { describe, expect, it } from "vitest";
import { contrast, kLightestSurface, readableColour, type Rgb } from "./readableColour";

const rgb = (hex: string): Rgb => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)) as unknown as Rgb;

describe("a server's text colour on the page's surfaces", () => {
  it.each([
    ["a rank colour that reads", "ff981f", "#ff981f"],
    ["capital digits", "C8B89A", "#c8b89a"],
    ["white", "ffffff", "#ffffff"],
  ])("keeps %s", (_name, digits, want) => {
    expect(readableColour(digits)).toBe(want);
  });

  // Each is lifted to just past 4.5:1, no further, and toward white: no channel goes down.
  it.each([
    ["a purple a hair too dark (4.44:1)", "d86bff"],
    ["a deep blue", "1f3fbf"],
    ["black", "000000"],
    ["the panel's own brown", "43301f"],
  ])("lifts %s just enough", (_name, digits) => {
    const before = rgb(`#${digits}`);
    expect(contrast(before, kLightestSurface)).toBeLessThan(4.5);
    const after = rgb(readableColour(digits)!);
    expect(contrast(after, kLightestSurface)).toBeGreaterThanOrEqual(4.5);
    expect(contrast(after, kLightestSurface)).toBeLessThan(4.6);
    after.forEach((c, i) => expect(c).toBeGreaterThanOrEqual(before[i]!));
  });

  it("measures against the surface it is given", () => {
    // A mid grey reads on black (5.3:1) but not on a panel (3.1:1).
    expect(readableColour("7f7f7f", [0, 0, 0])).toBe("#7f7f7f");
    expect(readableColour("7f7f7f")).not.toBe("#7f7f7f");
  });

  it.each(["", "fff", "#d86bff", "gg0000", "d86bff0"])("answers null for %j", (digits) => {
    expect(readableColour(digits)).toBeNull();
  });
});
