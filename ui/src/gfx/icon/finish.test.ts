import { describe, expect, test } from "vitest";
import { cropImage, outline, scaleImage, shadow, toRgba } from "./finish";

const picture = (points: Array<[number, number]>, colour = 0xabcdef) => {
  const p = new Int32Array(36 * 32);
  for (const [x, y] of points) p[y * 36 + x] = colour;
  return p;
};
const pixels = (p: Int32Array, colour: number) => {
  const out: Array<[number, number]> = [];
  p.forEach((c, i) => c === colour && out.push([i % 36, Math.floor(i / 36)]));
  return out;
};

describe("outline, shadow and the picture handed on (steps 10 to 12)", () => {
  test("only the top-left pixel drawn: outline at (1,0) and (0,1), shadow at (1,1), (2,1), (1,2) but not (2,2)", () => {
    const p = picture([[0, 0]]);
    outline(p, 1);
    expect(pixels(p, 1)).toEqual([[1, 0], [0, 1]]);
    shadow(p, 0x302020);
    expect(pixels(p, 0x302020)).toEqual([[1, 1], [2, 1], [1, 2]]);
  });

  test("outline 2: a white pass around the black one, judged on the picture before each pass", () => {
    const p = picture([[10, 10]]);
    outline(p, 1);
    outline(p, 0xffffff);
    expect(pixels(p, 1)).toEqual([[10, 9], [9, 10], [11, 10], [10, 11]]);
    expect(pixels(p, 0xffffff)).toEqual([[10, 8], [9, 9], [11, 9], [8, 10], [12, 10], [9, 11], [11, 11], [10, 12]]);
  });

  test("the outline reaches the picture's edges but does not wrap across them", () => {
    const p = picture([[35, 5], [0, 31]]);
    outline(p, 1);
    expect(pixels(p, 1)).toEqual([[35, 4], [34, 5], [35, 6], [0, 30], [1, 31]]);
  });

  test("the shadow never touches row 0 or column 0, and shadow pixels do not cast shadows", () => {
    const p = picture([[0, 5], [5, 0], [34, 30]]);
    shadow(p, 7);
    expect(pixels(p, 7)).toEqual([[6, 1], [1, 6], [35, 31]]);
  });

  test("RGBA: drawn pixels opaque (black as 1 stays near black), empty ones clear", () => {
    const rgba = toRgba(picture([[0, 0], [1, 0]], 1).map((c, i) => (i === 1 ? 0x102030 : c)));
    expect(Array.from(rgba.subarray(0, 12))).toEqual([0, 0, 1, 255, 0x10, 0x20, 0x30, 255, 0, 0, 0, 0]);
  });

  test("cropping to the pixels that show, and nothing when none does", () => {
    const rgba = toRgba(picture([[3, 4], [5, 6]]));
    const cropped = cropImage({ width: 36, height: 32, rgba });
    expect([cropped?.width, cropped?.height]).toEqual([3, 3]);
    expect(Array.from(cropped!.rgba.subarray(0, 4))).toEqual([0xab, 0xcd, 0xef, 255]);
    expect(Array.from(cropped!.rgba.subarray(32, 36))).toEqual([0xab, 0xcd, 0xef, 255]);
    expect(cropImage({ width: 36, height: 32, rgba: toRgba(new Int32Array(36 * 32)) })).toBeNull();
  });

  test("doubling without smoothing", () => {
    const image = { width: 2, height: 1, rgba: Uint8Array.from([1, 2, 3, 255, 0, 0, 0, 0]) };
    const doubled = scaleImage(image, 2);
    expect([doubled.width, doubled.height]).toEqual([4, 2]);
    const row = Array.from(doubled.rgba.subarray(0, 16));
    expect(row).toEqual([1, 2, 3, 255, 1, 2, 3, 255, 0, 0, 0, 0, 0, 0, 0, 0]);
    expect(Array.from(doubled.rgba.subarray(16, 32))).toEqual(row);
  });
});
