import { describe, expect, test } from "vitest";
import { cube, hsl, modelJson, pyramid } from "../testModels";
import { buildMesh, kCornerLayout as L } from "./mesh";
import { decodeModel } from "./modelFormat";

const corner = (data: Float32Array, i: number, field: number, n: number) =>
  Array.from(data.subarray(i * L.stride + field, i * L.stride + field + n));
const near = (values: number[]) => values.map((v) => Math.round(v * 1e4) / 1e4 + 0);

describe("mesh", () => {
  test("vertices become (x, -y, -z) and each corner carries its face's attributes", () => {
    const model = decodeModel(
      modelJson({
        vertices: [[1, 2, 3], [11, 2, 3], [1, 12, 3]],
        faces: [[0, 1, 2]],
        colours: [hsl(21, 5, 99)],
        flat: [true],
        priorities: [7],
      }),
    );
    const mesh = buildMesh(model);
    expect(mesh.cornerCount).toBe(3);
    expect(corner(mesh.data, 0, L.position, 3)).toEqual([1, -2, -3]);
    expect(corner(mesh.data, 2, L.position, 3)).toEqual([1, -12, -3]);
    // (v1 - v0) × (v2 - v0) in the flipped axes: (10, 0, 0) × (0, -10, 0) = (0, 0, -100).
    for (let i = 0; i < 3; i++) {
      expect(near(corner(mesh.data, i, L.normal, 3))).toEqual([0, 0, -1]);
      expect(corner(mesh.data, i, L.colour, 4)).toEqual([21, 5, 99, 0]);
      expect(corner(mesh.data, i, L.extra, 3)).toEqual([7, 1, -1]);
    }
  });

  test("smooth corners carry the sum of their vertex's smooth face normals; flat faces add nothing", () => {
    // Two faces sharing the edge 0-1: one in the plane z = 0, one in the plane x = 0; a third flat face.
    const model = decodeModel(
      modelJson({
        vertices: [[0, 0, 0], [0, 10, 0], [10, 0, 0], [0, 0, 10], [0, -10, 0]],
        faces: [[0, 1, 2], [0, 3, 1], [0, 2, 4]],
        colours: [0, 0, 0],
        flat: [false, false, true],
      }),
    );
    const mesh = buildMesh(model);
    const n0 = near(corner(mesh.data, 0, L.normal, 3));
    const n1 = near(corner(mesh.data, 3, L.normal, 3));
    // Face 0: (0,-10,0) × (10,0,0) = (0,0,100) → (0,0,1); face 1: (0,0,-10) × (0,-10,0) = (-100,0,0) → (-1,0,0).
    expect(n0).toEqual([-1, 0, 1]);
    expect(n1).toEqual(n0);
    expect(near(corner(mesh.data, 2, L.normal, 3))).toEqual([0, 0, 1]); // vertex 2: face 0 only
    expect(near(corner(mesh.data, 6, L.normal, 3))).toEqual([0, 0, 1]); // the flat face's own normal
  });

  test("opaque faces come first, then the others, each group in face order", () => {
    const spec = cube(10, 0);
    spec.colours = spec.faces.map((_, f) => f);
    spec.alphas = spec.faces.map((_, f) => (f % 3 === 0 ? 128 : 0));
    const mesh = buildMesh(decodeModel(modelJson(spec)));
    const order = Array.from({ length: 12 }, (_, slot) => corner(mesh.data, slot * 3, L.colour + 2, 1)[0]);
    expect(order).toEqual([1, 2, 4, 5, 7, 8, 10, 11, 0, 3, 6, 9]);
    expect(mesh.opaqueCorners).toBe(24);
    const noAlphas = buildMesh(decodeModel(modelJson({ ...spec, alphas: undefined })));
    expect(noAlphas.opaqueCorners).toBe(36);
  });

  test("the frame: centre on the vertical middle, half width from x and z, radius", () => {
    const mesh = buildMesh(decodeModel(modelJson({ vertices: [[-3, 0, 1], [4, -20, 2], [1, -10, -8]], faces: [[0, 1, 2]], colours: [0] })));
    // Flipped y runs 0..20; the largest |x| or |z| is 8.
    expect(mesh.frame.centre).toEqual([0, 10, 0]);
    expect(mesh.frame.halfHeight).toBe(10);
    expect(mesh.frame.halfWidth).toBe(8);
    expect(mesh.frame.radius).toBeCloseTo(Math.hypot(8, 10));
    // All on one side of the axis: half of the larger extent still covers it.
    const offset = buildMesh(decodeModel(modelJson({ vertices: [[100, 0, 0], [130, 0, 0], [100, 5, 0]], faces: [[0, 1, 2]], colours: [0] })));
    expect(offset.frame.halfWidth).toBe(130);
  });

  test("a model without faces is framed by the box from -1 to 1", () => {
    const mesh = buildMesh(decodeModel(modelJson({ vertices: [[500, 500, 500]], faces: [], colours: [] })));
    expect(mesh.cornerCount).toBe(0);
    expect(mesh.frame).toEqual({ centre: [0, 0, 0], halfHeight: 1, halfWidth: 1, radius: Math.SQRT2 });
  });

  test("textured faces carry their u, v (six per textured face, in face order) and texture number", () => {
    const spec = { ...pyramid(10, 0), textures: [{ png: new Uint8Array() }, { png: new Uint8Array() }] };
    const faceTextures = [0, 2, 0, 1, 5, 0];
    const uvs = [0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6];
    const mesh = buildMesh(decodeModel(modelJson({ ...spec, faceTextures, uvs })));
    const uvOf = (slot: number) => near([0, 1, 2].flatMap((k) => corner(mesh.data, slot * 3 + k, L.uv, 2)));
    expect(corner(mesh.data, 3, L.extra + 2, 1)).toEqual([1]);
    expect(uvOf(1)).toEqual([0.1, 0.2, 0.3, 0.4, 0.5, 0.6]);
    expect(corner(mesh.data, 9, L.extra + 2, 1)).toEqual([0]);
    expect(uvOf(3)).toEqual([1.1, 1.2, 1.3, 1.4, 1.5, 1.6]);
    // Texture 5 does not exist, and the u, v ran out: the face shows its colour.
    expect(corner(mesh.data, 12, L.extra + 2, 1)).toEqual([-1]);
    expect(corner(mesh.data, 0, L.extra + 2, 1)).toEqual([-1]);
    expect(mesh.usesTextures).toBe(true);
  });

  test("the sample shapes face outwards in the game's axes", () => {
    for (const spec of [cube(10, 0), pyramid(10, 0)]) {
      const mesh = buildMesh(decodeModel(modelJson({ ...spec, flat: spec.faces.map(() => true) })));
      for (let f = 0; f < spec.faces.length; f++) {
        const centroid = [0, 1, 2].map((axis) => [0, 1, 2].reduce((s, k) => s + corner(mesh.data, f * 3 + k, L.position, 3)[axis], 0) / 3);
        const normal = corner(mesh.data, f * 3, L.normal, 3);
        const centre = [0, mesh.frame.centre[1], 0];
        expect(normal.reduce((s, n, axis) => s + n * (centroid[axis] - centre[axis]), 0)).toBeGreaterThan(0);
      }
    }
  });
});
