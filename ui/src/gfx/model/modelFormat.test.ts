import { describe, expect, test } from "vitest";
import { cube, hsl, modelJson } from "../testModels";
import { decodeBase64 } from "./base64";
import { decodeModel, faceTexture, kDefaultLighting, splitColour } from "./modelFormat";

const triangle = () =>
  modelJson({ vertices: [[0, 0, 0], [10, 0, 0], [0, 10, 0]], faces: [[0, 1, 2]], colours: [hsl(10, 3, 40)] });

describe("model format", () => {
  test.each([
    ["format 2", { ...triangle(), format: 2 }, "unsupported model format 2"],
    ["format as text", { ...triangle(), format: "1" }, "unsupported model format 1"],
    ["no format", { ...triangle(), format: undefined }, "unsupported model format undefined"],
    ["not an object", null, "unsupported model format undefined"],
  ])("%s is refused", (_name, json, sentence) => {
    expect(() => decodeModel(json)).toThrow(new Error(sentence));
  });

  test.each([
    ["an index past the last vertex", { indices: btoa("\x00\x00\x01\x00\x03\x00") }, "model index out of range"],
    ["positions shorter than the vertex count", { vertex_count: 4 }, "model positions is too short"],
    ["a negative face count", { face_count: -1 }, "model face_count is not a count"],
    ["colours that are not base64", { colours: "!!" }, "model data is not base64"],
  ])("%s is refused", (_name, change, sentence) => {
    expect(() => decodeModel({ ...triangle(), ...change })).toThrow(new Error(sentence));
  });

  test("index_bits 32 reads four-byte indices; any other value two-byte ones", () => {
    const spec = { vertices: [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 0]] as Array<[number, number, number]>, faces: [[3, 1, 2]] as Array<[number, number, number]>, colours: [0] };
    const wide = decodeModel(modelJson({ ...spec, indexBits: 32 }));
    expect(Array.from(wide.indices)).toEqual([3, 1, 2]);
    // The same bytes read two at a time give six indices with zeros between.
    const bytes = modelJson({ ...spec, indexBits: 32 })["indices"];
    const narrow = decodeModel({ ...modelJson(spec), indices: bytes, face_count: 2, colours: btoa("\0\0\0\0"), flags: btoa("\0\0") });
    expect(Array.from(narrow.indices)).toEqual([3, 0, 1, 0, 2, 0]);
    for (const bits of [8, 16, 64, "32", undefined]) {
      expect(Array.from(decodeModel({ ...modelJson(spec), index_bits: bits }).indices)).toEqual([3, 1, 2]);
    }
  });

  test("signed positions, optional fields and the default lighting", () => {
    const m = decodeModel(modelJson({ vertices: [[-32768, 32767, -1]], faces: [], colours: [] }));
    expect(Array.from(m.positions)).toEqual([-32768, 32767, -1]);
    expect(m.alphas).toBeNull();
    expect(m.priorities).toBeNull();
    expect(m.textures).toBeNull();
    expect(m.icon).toBeNull();
    expect(m.lighting).toEqual(kDefaultLighting);
    const lit = decodeModel({ ...triangle(), lighting: { ambient: 20, x: 5 } });
    expect(lit.lighting).toEqual({ ...kDefaultLighting, ambient: 20, x: 5 });
  });

  test("a face colour of 130 has hue 0, saturation 1 and lightness 2", () => {
    expect(splitColour(130)).toEqual([0, 1, 2]);
    expect(splitColour(hsl(63, 7, 127))).toEqual([63, 7, 127]);
    expect(splitColour(0xffff)).toEqual([63, 7, 127]);
  });

  test("textures count only when textures, face textures and uvs are all given; at most 16", () => {
    const png = new Uint8Array([1, 2, 3]);
    const spec = { ...cube(10, 0), textures: Array.from({ length: 20 }, () => ({ png })), faceTextures: [17, 16, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0], uvs: [0.5, 0.25] };
    const all = decodeModel(modelJson(spec));
    expect(all.textures?.length).toBe(16);
    expect(all.uvs && Array.from(all.uvs)).toEqual([0.5, 0.25]);
    expect([0, 1, 2, 3].map((f) => faceTexture(all, f))).toEqual([-1, 15, 0, -1]);
    const { uvs: _uvs, ...withoutUvs } = spec;
    const partial = decodeModel(modelJson(withoutUvs));
    expect([partial.textures, partial.faceTextures, partial.uvs]).toEqual([null, null, null]);
    expect(faceTexture(partial, 2)).toBe(-1);
  });

  test("icon parameters with posed positions and turned defaulting to true", () => {
    const m = decodeModel(
      modelJson({ ...cube(4, 0), icon: { xan2d: 2100, yan2d: 0, zan2d: 3, zoom2d: 900, xof2d: -2, yof2d: 5, posed: cube(5, 0).vertices } }),
    );
    expect(m.icon).toMatchObject({ xan2d: 2100, zan2d: 3, zoom2d: 900, xof2d: -2, yof2d: 5, turned: true });
    expect(Array.from(m.icon!.positions!.subarray(0, 3))).toEqual([-5, -5, -5]);
    expect(decodeModel({ ...triangle(), icon: { turned: false } }).icon?.turned).toBe(false);
  });

  test("base64 with and without padding, URL-safe letters and line breaks", () => {
    expect(Array.from(decodeBase64("AAEC/w=="))).toEqual([0, 1, 2, 255]);
    expect(Array.from(decodeBase64("AAEC_w"))).toEqual([0, 1, 2, 255]);
    expect(Array.from(decodeBase64("AA\nEC\r\n/w"))).toEqual([0, 1, 2, 255]);
    expect(Array.from(decodeBase64(""))).toEqual([]);
  });
});
