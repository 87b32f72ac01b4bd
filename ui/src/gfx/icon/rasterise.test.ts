import { describe, expect, test } from "vitest";
import { decodeModel } from "../model/modelFormat";
import { hsl, modelJson, pyramid, type ModelSpec } from "../testModels";
import { rasteriseIcon } from "./rasterise";
import { IconTables } from "./tables";

const tables = new IconTables();
// zoom2d 520 and yof2d -8 give T = -8 and R = 512 with all angles 0: a vertex (x, y, z)
// with y ≥ 0 lands on screen at (16 + x, 8 + y) when z is 0, at camera depth 512 + z.
const straight = { xan2d: 0, yan2d: 0, zan2d: 0, zoom2d: 520, xof2d: 0, yof2d: -8 };

/** A square facing the viewer over columns 12..19 and rows 8..15, as two flat triangles. */
const square = (colour: number, extra: Partial<ModelSpec> = {}): ModelSpec => ({
  vertices: [[-4, 0, 0], [-4, 8, 0], [4, 8, 0], [4, 0, 0]],
  faces: [[0, 1, 2], [0, 2, 3]],
  colours: [colour, colour],
  flat: [true, true],
  icon: straight,
  ...extra,
});

const icon = (spec: ModelSpec, options = {}) => rasteriseIcon(decodeModel(modelJson(spec)), tables, options);

/** Rows first..last of columns 10..22 as text: '#' the colour, 'o' outline black, 's' shadow, '.' empty. */
function sketch(picture: Int32Array, colour: number, first: number, last: number): string[] {
  const rows: string[] = [];
  for (let y = first; y <= last; y++) {
    let line = "";
    for (let x = 10; x <= 22; x++) {
      const c = picture[y * 36 + x];
      line += c === 0 ? "." : c === colour ? "#" : c === 1 ? "o" : c === 0x302020 ? "s" : "?";
    }
    rows.push(line);
  }
  return rows;
}

describe("whole icons", () => {
  test("a lit square with its outline and shadow, pixel for pixel", () => {
    // Normal (0,0,-256) · light (-30,-50,-30) = 7680; L = (65 × 850) >> 8 = 215; 7680 / 322 = 23
    // → lightness 87; corner colour (127 × 87) >> 7 = 86; palette at 0.6 of grey 86 = 0xCDC6C5.
    const picture = icon(square(127));
    expect(sketch(picture, 0xcdc6c5, 6, 18)).toEqual([
      ".............",
      "..oooooooo...",
      ".o########o..",
      ".o########os.",
      ".o########os.",
      ".o########os.",
      ".o########os.",
      ".o########os.",
      ".o########os.",
      ".o########os.",
      "..ooooooooss.",
      "...ssssssss..",
      ".............",
    ]);
    expect(picture.filter((c) => c !== 0).length).toBe(64 + 32 + 17);
  });

  test("outline 0, outline 2, no shadow and another brightness", () => {
    expect(icon(square(127), { outline: 0, shadow: 0 }).filter((c) => c !== 0).length).toBe(64);
    const white = icon(square(127), { outline: 2, shadow: 0 });
    // Two deep along each side, and one pixel at each corner of the black ring.
    expect(white.filter((c) => c === 0xffffff).length).toBe(8 * 4 + 4);
    const bright = icon(square(127), { brightness: 1, outline: 0, shadow: 0 });
    // Grey 86 at brightness 1: (177, 167, 166).
    expect(bright[8 * 36 + 12]).toBe(0xb1a7a6);
  });

  test("a face with a corner at camera depth 49 is not drawn; at 50 it is", () => {
    const at = (z: number) =>
      icon({ vertices: [[-4, 0, 0], [-4, 8, 0], [4, 8, z - 512]], faces: [[0, 1, 2]], colours: [127], flat: [true], icon: straight }, { outline: 0, shadow: 0 });
    expect(at(49).some((c) => c !== 0)).toBe(false);
    expect(at(50).some((c) => c !== 0)).toBe(true);
  });

  test("a face wound the other way faces away and is not drawn", () => {
    const picture = icon(square(127, { faces: [[0, 2, 1], [0, 3, 2]] }));
    expect(picture.every((c) => c === 0)).toBe(true);
  });

  test("priorities decide between faces in the same place; alpha blends the later one", () => {
    const red = hsl(0, 7, 64);
    const blue = hsl(43, 7, 64);
    const twoSquares = (extra: Partial<ModelSpec>) =>
      square(0, {
        vertices: [[-4, 0, 0], [-4, 8, 0], [4, 8, 0], [4, 0, 0]],
        faces: [[0, 1, 2], [0, 2, 3], [0, 1, 2], [0, 2, 3]],
        colours: [blue, blue, red, red],
        flat: [true, true, true, true],
        ...extra,
      });
    const options = { outline: 0, shadow: 0 };
    const centre = (p: Int32Array) => p[12 * 36 + 16];
    const redRgb = centre(icon(square(red), options));
    const blueRgb = centre(icon(square(blue), options));
    // Same bucket, no priorities: face order, so red (listed last) is on top.
    expect(centre(icon(twoSquares({}), options))).toBe(redRgb);
    // Blue with priority 5 over red with 0: the lists put blue last.
    expect(centre(icon(twoSquares({ priorities: [5, 5, 0, 0] }), options))).toBe(blueRgb);
    // Blue on top at alpha 128: half of each, red and blue channels blended separately from green.
    const mixed = centre(icon(twoSquares({ priorities: [5, 5, 0, 0], alphas: [128, 128, 0, 0] }), options));
    const half = (a: number, b: number, shift: number) => ((((a >> shift) & 255) * 128 + ((b >> shift) & 255) * 128) >> 8) << shift;
    expect(mixed).toBe(half(blueRgb, redRgb, 16) + half(blueRgb, redRgb, 8) + half(blueRgb, redRgb, 0));
  });

  test("a textured square: texels shaded by the face's shade and the brightness", () => {
    const texels = new Uint8Array(128 * 128 * 4);
    for (let i = 0; i < 128 * 128; i++) texels.set((i % 128) < 60 ? [255, 0, 0, 255] : [0, 0, 255, 255], i * 4);
    const spec = square(127, {
      textures: [{ png: new Uint8Array() }],
      faceTextures: [1, 1],
      uvs: [0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0],
    });
    const picture = icon(spec, { texels: [texels], outline: 0, shadow: 0 });
    // Shade 87: trunc((255/256)^0.6 × 256 × 87/128) = 173; u < 60/128 left of column 16.
    expect(Array.from(picture.subarray(10 * 36 + 12, 10 * 36 + 20))).toEqual([...Array(4).fill(0xad0000), ...Array(4).fill(0x0000ad)]);
    // Without texels the same faces show their colour.
    expect(icon(spec, { outline: 0, shadow: 0 })[10 * 36 + 12]).toBe(0xcdc6c5);
  });

  test("opaque textures draw see-through texels black (written as 1); others leave a hole", () => {
    const texels = new Uint8Array(128 * 128 * 4); // all clear
    const spec = (opaque: boolean) =>
      square(127, { textures: [{ png: new Uint8Array(), opaque }], faceTextures: [1, 1], uvs: [0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0] });
    expect(icon(spec(true), { texels: [texels], outline: 0, shadow: 0 }).filter((c) => c === 1).length).toBe(64);
    expect(icon(spec(false), { texels: [texels], outline: 0, shadow: 0 }).every((c) => c === 0)).toBe(true);
  });

  test("turned false draws the model exactly as if its own vertices were posed", () => {
    const base = pyramid(9, hsl(10, 5, 90));
    const angles = { xan2d: 180, yan2d: 300, zan2d: 40, zoom2d: 700, xof2d: 1, yof2d: 2 };
    const unturned = icon({ ...base, icon: { ...angles, turned: false } });
    const posed = icon({ ...base, icon: { ...angles, posed: base.vertices } });
    expect(unturned).toEqual(posed);
    expect(unturned.some((c) => c !== 0)).toBe(true);
    expect(icon({ ...base, icon: angles })).not.toEqual(unturned);
  });

  test("a model without icon parameters draws nothing", () => {
    expect(icon({ ...square(127), icon: undefined }).every((c) => c === 0)).toBe(true);
  });
});
