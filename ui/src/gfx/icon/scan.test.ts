import { describe, expect, test } from "vitest";
import { paintFace, type FacePaint, kIconWidth } from "./scan";

// The identity palette shows the painted 16-bit colour itself, so tests can read lightness.
const identity = Int32Array.from({ length: 65536 }, (_, c) => c);

interface Face {
  points: Array<[number, number, number?]>;
  colours?: [number, number, number];
  shades?: [number, number, number];
  flat?: boolean;
  alpha?: number;
  texels?: Uint8Array;
  uvs?: number[];
  power?: number;
  palette?: Int32Array;
}

function paint(face: Face, picture = new Int32Array(36 * 32)): Int32Array {
  const p: FacePaint = {
    picture,
    indices: Uint32Array.from([0, 1, 2]),
    projected: {
      x: Int32Array.from(face.points.map((c) => c[0])),
      y: Int32Array.from(face.points.map((c) => c[1])),
      z: Int32Array.from(face.points.map((c) => c[2] ?? 512)),
      depth: new Int32Array(3),
    },
    colour: Int32Array.from(face.colours ?? [0x8000 + 64, 0x8000 + 64, 0x8000 + 64]),
    shade: Int32Array.from(face.shades ?? [128, 128, 128]),
    flat: () => face.flat ?? false,
    alpha: () => face.alpha ?? 0,
    palette: face.palette ?? identity,
    texels: () => face.texels ?? null,
    uvAt: () => (face.uvs ? 0 : -1),
    uvs: face.uvs ? Float32Array.from(face.uvs) : null,
    texelPower: Float64Array.from({ length: 256 }, (_, c) => Math.pow(c / 256, face.power ?? 1)),
  };
  paintFace(p, 0);
  return picture;
}

const at = (picture: Int32Array, x: number, y: number) => picture[y * kIconWidth + x];
const row = (picture: Int32Array, y: number, from: number, to: number) =>
  Array.from(picture.subarray(y * kIconWidth + from, y * kIconWidth + to));
const drawn = (picture: Int32Array) => {
  const out: string[] = [];
  picture.forEach((c, i) => c !== 0 && out.push(`${i % kIconWidth},${Math.floor(i / kIconWidth)}`));
  return out;
};

/** 128 × 128 texels where texel (u, v) is (u, v, 0) with alpha 255. */
const coordinateTexels = () => {
  const t = new Uint8Array(128 * 128 * 4);
  for (let v = 0; v < 128; v++) for (let u = 0; u < 128; u++) t.set([u, v, 0, 255], (v * 128 + u) * 4);
  return t;
};

describe("painting a face (step 9)", () => {
  test("rows from the lowest corner up to (not including) the highest; columns up to (not including) floor(right)", () => {
    const picture = paint({ points: [[0, 0], [0, 8], [8, 0]], flat: true });
    const expected: string[] = [];
    for (let y = 0; y < 8; y++) for (let x = 0; x < 8 - y; x++) expected.push(`${x},${y}`);
    expect(drawn(picture).sort()).toEqual(expected.sort());
  });

  test("smooth lightness from barycentric weights at whole-pixel samples", () => {
    // Lightness 0, 80 and 120 at (0,0), (0,8), (8,0): w1 = y/8, w2 = x/8, so l = floor(10y + 15x).
    const picture = paint({ points: [[0, 0], [0, 8], [8, 0]], colours: [0x4000, 0x4000 + 80, 0x4000 + 120] });
    expect(at(picture, 3, 2)).toBe(0x4000 + 65);
    expect(row(picture, 0, 0, 8)).toEqual([0, 15, 30, 45, 60, 75, 90, 105].map((l) => 0x4000 + l));
    expect(at(picture, 0, 0)).toBe(0x4000);
  });

  test("samples lie at column + the fractional part of the row's left edge", () => {
    // Left edge x = y/2, right edge x = 8 - y/2; lightness 64 at (8,0): l = floor(8 sx - 4y).
    const picture = paint({ points: [[0, 0], [4, 8], [8, 0]], colours: [0x4000, 0x4000, 0x4000 + 64] });
    // Row 1 spans 0.5 .. 7.5: columns 0 to 6, sampled at 0.5 .. 6.5; column 7 is not painted.
    expect(row(picture, 1, 0, 8)).toEqual([0, 8, 16, 24, 32, 40, 48].map((l) => 0x4000 + l).concat([0]));
    // Row 3 spans 1.5 .. 6.5: columns 1 to 5.
    expect(row(picture, 3, 0, 7)).toEqual([0, 0x4000 + 0, 0x4000 + 8, 0x4000 + 16, 0x4000 + 24, 0x4000 + 32, 0]);
  });

  test("smooth lightness is clamped to 0..127 and keeps the first corner's hue and saturation", () => {
    const picture = paint({ points: [[0, 0], [0, 8], [8, 0]], colours: [0x1080 + 127, 0x7c00 + 127, 0x0000 + 127] });
    expect(new Set(row(picture, 0, 0, 8))).toEqual(new Set([0x1080 + 127]));
  });

  test("flat faces paint the palette entry of their corner colour", () => {
    const picture = paint({ points: [[2, 2], [2, 6], [6, 2]], colours: [0x2345, 0x1111, 0x7777], flat: true });
    expect(new Set(drawn(picture).map((k) => at(picture, +k.split(",")[0], +k.split(",")[1])))).toEqual(new Set([0x2345]));
  });

  test("nothing is painted outside the 36 by 32 picture", () => {
    const picture = paint({ points: [[-20, -10], [-20, 60], [60, -10]], flat: true });
    expect(picture.length).toBe(36 * 32);
    // Rows -10 .. 59 are cut to 0 .. 31; the hypotenuse x = -20 + (60 - y) × 8/7 is 48.6 at row 0 and 13.1 at row 31.
    expect(row(picture, 0, 0, 36).every((c) => c !== 0)).toBe(true);
    expect(row(picture, 31, 0, 36).filter((c) => c !== 0).length).toBe(13);
  });

  test("textures: texel (floor(frac(u) × 128), floor(frac(v) × 128)), shaded, with the brightness", () => {
    const texels = coordinateTexels();
    // u runs 0..1 across x = 0..16, v 0..1 down y = 0..16 (plus whole turns, which repeat).
    const uvs = [1, -2, 1, -1, 2, -2];
    const picture = paint({ points: [[0, 0], [0, 16], [16, 0]], texels, uvs, flat: true, shades: [128, 0, 0] });
    expect(at(picture, 4, 2)).toBe((32 << 16) | (16 << 8));
    expect(at(picture, 0, 0)).toBe(1); // texel (0, 0) is black: written as 1
    const dim = paint({ points: [[0, 0], [0, 16], [16, 0]], texels, uvs, flat: true, shades: [64, 0, 0], power: 0.5 });
    // trunc((32/256)^0.5 × 256 × 0.5) = trunc(45.25) and trunc((16/256)^0.5 × 128) = 32.
    expect(at(dim, 4, 2)).toBe((45 << 16) | (32 << 8));
  });

  test("textures are perspective-correct: weights divided by each corner's z", () => {
    const texels = coordinateTexels();
    // u = 0 at the near corners (z 100), 1 at the far corner (z 300). Halfway across the
    // screen u is (0.5/300) / (0.5/100 + 0.5/300) = 0.25, not 0.5.
    const picture = paint({ points: [[0, 0, 100], [0, 16, 100], [16, 0, 300]], texels, uvs: [0, 0, 0, 0, 1, 0], flat: true });
    expect(at(picture, 8, 0) >> 16).toBe(32);
  });

  test("see-through texels (alpha below 128) leave the pixel as it was", () => {
    const texels = coordinateTexels();
    for (let o = 3; o < texels.length; o += 4) texels[o] = (o >> 2) % 128 < 64 ? 127 : 128;
    const before = new Int32Array(36 * 32).fill(0x123456);
    const picture = paint({ points: [[0, 0], [0, 16], [16, 0]], texels, uvs: [0, 0, 0, 1, 1, 0], flat: true }, before);
    expect(at(picture, 2, 0)).toBe(0x123456); // u = 0.125 → texel 16: alpha 127
    expect(at(picture, 9, 0)).toBe(72 << 16); // u = 0.5625 → texel 72: alpha 128
  });

  test("a textured face without u, v paints its colour", () => {
    const picture = paint({ points: [[0, 0], [0, 8], [8, 0]], texels: coordinateTexels(), flat: true, colours: [0x0abc, 0, 0] });
    expect(at(picture, 1, 1)).toBe(0x0abc);
  });

  test.each([
    // ((0xFF0000 & 0xFF00FF) × 128 + 0x0000FF × 128) >> 8 = 0x7F007F; green 0.
    ["red at alpha 128 over blue", 0xff0000, 0x0000ff, 128, 0x7f007f],
    // Red and blue: (0x80 × 192 + 0xFF00FF × 64) = 0x3FC09FC0, >> 8 and masked 0x3F009F; green (0x8000 × 192) >> 8 = 0x6000.
    ["alpha 64", 0x008080, 0xff00ff, 64, 0x3f609f],
    ["alpha 255 over nothing rounds to 0, written as 1", 0xff0000, 0, 255, 1],
  ])("face alpha blends: %s", (_name, fresh, old, alpha, expected) => {
    const palette = new Int32Array(65536);
    palette[1] = fresh;
    const before = new Int32Array(36 * 32).fill(old);
    const picture = paint({ points: [[0, 0], [0, 4], [4, 0]], flat: true, colours: [1, 1, 1], alpha, palette }, before);
    expect(at(picture, 1, 1)).toBe(expected);
    expect(at(picture, 30, 30)).toBe(old);
  });
});
