import { describe, expect, test } from "vitest";
import { decodeModel, type GameModel } from "../model/modelFormat";
import { hsl, modelJson, type ModelSpec } from "../testModels";
import { iconLighting, iconNormals, iconVertices } from "./geometry";

const model = (spec: Partial<ModelSpec> & Pick<ModelSpec, "vertices" | "faces">): GameModel =>
  decodeModel(modelJson({ colours: spec.faces.map(() => 0), ...spec }));
const icon = (fields: Record<string, unknown>) => ({ xan2d: 0, yan2d: 0, zan2d: 0, zoom2d: 0, xof2d: 0, yof2d: 0, ...fields });

describe("icon vertices (step 1)", () => {
  const shape = { vertices: [[10, 20, 30], [-7, 0, 3]] as Array<[number, number, number]>, faces: [] };
  test.each([
    ["all angles 0: unturned", { xan2d: 0, yan2d: 0, zan2d: 0 }, [10, 20, 30, -7, 0, 3]],
    ["turned false skips the pre-turn", { xan2d: 300, yan2d: 512, zan2d: 7, turned: false }, [10, 20, 30, -7, 0, 3]],
    ["yan2d a quarter turn: (x, z) to (-z, x)", { yan2d: 512 }, [-30, 20, 10, -3, 0, -7]],
    ["xan2d a quarter turn: (y, z) to (z, -y)", { xan2d: 512 }, [10, 30, -20, -7, 3, 0]],
    ["zan2d a quarter turn: (x, y) to (-y, x)", { zan2d: 512 }, [-20, 10, 30, 0, -7, 3]],
    ["only the low 11 bits count", { yan2d: 2048 + 512 }, [-30, 20, 10, -3, 0, -7]],
    ["an eighth turn rounds to the nearest", { yan2d: 256 }, [-14, 20, 28, -7, 0, -3]],
    ["x, then y, then z", { xan2d: 512, yan2d: 512, zan2d: 512 }, [-30, 20, 10, -3, 0, -7]],
  ])("%s", (_name, angles, expected) => {
    const m = model({ ...shape, icon: icon(angles) });
    expect(Array.from(iconVertices(m, m.icon!))).toEqual(expected);
  });

  test("posed positions are used as they are", () => {
    const m = model({ ...shape, icon: icon({ yan2d: 512, posed: [[1, 2, 3], [4, 5, 6]] }) });
    expect(Array.from(iconVertices(m, m.icon!))).toEqual([1, 2, 3, 4, 5, 6]);
  });
});

describe("integer normals (step 2)", () => {
  test.each([
    // (1,0,0) × (0,16385,-3) = (0,3,16385): one shift gives (0,1,8192), length 8192.
    ["one shift", [[0, 0, 0], [1, 0, 0], [0, 16385, -3]], [0, 0, 256]],
    // (0,3,-16385): shifts arithmetically to (0,1,-8193), still below -8192, then (0,0,-4097).
    ["negative components shift arithmetically", [[0, 0, 0], [1, 0, 0], [0, -16385, -3]], [0, 0, -256]],
    // 60000 × 60000 wraps in 32 bits to -694967296, which turns the normal round.
    ["products wrap in 32 bits", [[-30000, -30000, 0], [30000, -30000, 0], [-30000, 30000, 0]], [0, 0, -256]],
    ["a small face", [[0, 0, 0], [0, 10, 0], [10, 10, 0]], [0, 0, -256]],
    // (0,-15,12), length 19: -3840 / 19 = -202.1 and 3072 / 19 = 161.7, both toward zero.
    ["a slanted face truncates each component", [[0, 0, 0], [3, 0, 0], [0, 4, 5]], [0, -202, 161]],
    ["a face without area has length 1", [[5, 5, 5], [5, 5, 5], [5, 5, 5]], [0, 0, 0]],
  ])("%s", (_name, vertices, normal) => {
    const m = model({ vertices: vertices as Array<[number, number, number]>, faces: [[0, 1, 2]], flat: [true] });
    const n = iconNormals(m, iconVertices(m, { ...icon({}), positions: null, turned: true }));
    expect(Array.from(n.face)).toEqual(normal);
  });

  test("smooth faces add to their vertices' sums and counts; flat faces do not", () => {
    const m = model({
      vertices: [[0, 0, 0], [0, 10, 0], [10, 10, 0], [0, 10, 10]],
      faces: [[0, 1, 2], [0, 3, 1], [1, 3, 2]],
      flat: [false, false, true],
    });
    const n = iconNormals(m, iconVertices(m, { ...icon({}), positions: null, turned: true }));
    expect(Array.from(n.count)).toEqual([2, 2, 1, 1]);
    expect(Array.from(n.sum.subarray(0, 3))).toEqual([-256, 0, -256]);
    expect(Array.from(n.sum.subarray(6, 12))).toEqual([0, 0, -256, -256, 0, 0]);
  });
});

describe("lighting (step 3)", () => {
  // Face A faces -z, face B faces -x; they share vertices 0 and 1.
  const twoFaces = (flat: boolean[], colours: number[], lighting?: Record<string, number>) =>
    model({ vertices: [[0, 0, 0], [0, 10, 0], [10, 10, 0], [0, 10, 10]], faces: [[0, 1, 2], [0, 3, 1]], flat, colours, lighting });
  const light = { ambient: 10, contrast: 256, x: 0, y: 0, z: -100 }; // L = 100

  const lit = (m: GameModel) => iconLighting(m, iconNormals(m, iconVertices(m, { ...icon({}), positions: null, turned: true })));

  test("a flat face of lightness 127 lit to 200 gets the corner lightness 126", () => {
    const m = twoFaces([true, true], [hsl(5, 3, 127), 0], { ambient: 200, contrast: 256, x: 100, y: 0, z: 0 });
    expect(Array.from(lit(m).colour.subarray(0, 3))).toEqual([hsl(5, 3, 126), hsl(5, 3, 126), hsl(5, 3, 126)]);
  });

  test("flat faces divide by L + L/2; smooth corners by L times the vertex's count", () => {
    const flat = lit(twoFaces([true, true], [hsl(9, 2, 64), hsl(9, 2, 64)], light));
    // 25600 / 150 = 170 → lightness 180: the shade clamps to 126, the colour is (64 × 180) >> 7 = 90.
    expect(Array.from(flat.shade.subarray(0, 3))).toEqual([126, 126, 126]);
    expect(flat.colour[0]).toBe(hsl(9, 2, 90));
    expect(Array.from(flat.shade.subarray(3, 6))).toEqual([10, 10, 10]); // face B is edge-on to the light
    expect(flat.colour[3]).toBe(hsl(9, 2, 5));

    const smooth = lit(twoFaces([false, false], [hsl(9, 2, 64), hsl(9, 2, 64)], light));
    // Vertex 0 and 1: 25600 / 200 = 128 → 138; vertex 2: 25600 / 100 = 256 → 266; vertex 3: 0 → 10.
    expect(Array.from(smooth.colour.subarray(0, 3)).map((c) => c & 127)).toEqual([69, 69, 126]);
    expect(Array.from(smooth.colour.subarray(3, 6)).map((c) => c & 127)).toEqual([69, 5, 69]);
    expect(Array.from(smooth.shade.subarray(0, 6))).toEqual([126, 126, 126, 126, 10, 126]);
  });

  test("dark corners clamp to 2; the colour keeps its hue and saturation", () => {
    // Lit from behind: 10 - 170 = -160; (100 × -160) >> 7 = -125.
    const m = twoFaces([true, true], [hsl(63, 7, 100), 0], { ambient: 10, contrast: 256, x: 0, y: 0, z: 100 });
    const result = lit(m);
    expect(result.colour[0]).toBe(hsl(63, 7, 2));
    expect(result.shade[0]).toBe(2);
  });

  test("a contrast of 0 divides by 1 instead of by zero", () => {
    const m = twoFaces([true, false], [hsl(1, 1, 64), hsl(1, 1, 64)], { ambient: 0, contrast: 0, x: 0, y: 0, z: -1 });
    const result = lit(m);
    expect(result.shade[0]).toBe(126); // 256 / 1
    expect(result.shade[4]).toBe(2); // vertex 3 is edge-on: 0
  });
});
