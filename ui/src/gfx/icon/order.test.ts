import { describe, expect, test } from "vitest";
import type { GameModel, IconParams } from "../model/modelFormat";
import { bucketFaces, drawOrder, type Buckets } from "./order";
import { projectionSetup, projectVertices, type Projected } from "./projection";
import { IconTables } from "./tables";

const tables = new IconTables();
const icon = (fields: Partial<IconParams>): IconParams => ({
  xan2d: 0, yan2d: 0, zan2d: 0, zoom2d: 0, xof2d: 0, yof2d: 0, positions: null, turned: true, ...fields,
});

describe("projection (steps 4 and 5)", () => {
  test("set-up: depth range, offsets and the origin's depth", () => {
    const v = Int32Array.from([3, -10, 4, 0, 6, 0, -5, 2, 12]);
    // top 10, bottom 6, reach = trunc(13 + 0.99) = 13; near = trunc(√269 + 0.99) = 17; range 17 + trunc(√205 + 0.99) = 32.
    // sin[512] = 65535, cos[512] = 0: T = 5 + 999 + 7, R = 0 + 7, base = (65535 × 1011) >> 16.
    expect(projectionSetup(v, icon({ xan2d: 512, zoom2d: 1000, yof2d: 7 }), tables)).toEqual({
      near: 17, depthRange: 32, T: 1011, R: 7, base: 1010,
    });
  });

  test("a vertex turned with zan2d, moved, and projected with truncation toward zero", () => {
    const v = Int32Array.from([100, 50, 0]);
    const params = icon({ zan2d: 512, zoom2d: 600, xof2d: 3 });
    const setup = projectionSetup(v, params, tables);
    expect(setup).toMatchObject({ T: 0, R: 600, base: 600 });
    const p = projectVertices(v, params, setup, tables);
    // (x, y) → ((50 × 65535) >> 16, (-100 × 65535) >> 16) = (49, -100); x + 3 = 52; z = 600.
    // Screen: 16 + trunc(52 × 512 / 600) = 60 and 16 + trunc(-100 × 512 / 600) = 16 - 85.
    expect([p.x[0], p.y[0], p.z[0], p.depth[0]]).toEqual([60, -69, 600, 0]);
  });

  test("yan2d turns (x, z) and xan2d tilts (y, z) after the offsets", () => {
    const v = Int32Array.from([0, 0, 100]);
    const params = icon({ yan2d: 1536, xan2d: 1024, zoom2d: 0, yof2d: -300 });
    const setup = projectionSetup(v, params, tables);
    // sin[1024] = 0, cos[1024] = -65535: T = 0 + 0 - 300; R = -300 + (0 × -65535 >> 16) = -300.
    expect(setup).toMatchObject({ T: -300, R: -300, base: 299 });
    const p = projectVertices(v, params, setup, tables);
    // yan2d 1536: x = (100 × -65535) >> 16 = -100, z = (100 × 0 - 0) >> 16 = 0.
    // Then y = -300, z = -300; tilt: y = (-300 × -65535 - 0) >> 16 = 299, z = 299.
    // Screen x: 16 + trunc(-51200 / 299) = 16 - 171.
    expect([p.x[0], p.y[0], p.z[0], p.depth[0]]).toEqual([-155, 528, 299, 0]);
  });
});

describe("culling and buckets (step 6)", () => {
  const setup = { near: 5, depthRange: 20, T: 0, R: 0, base: 0 };
  // Vertices 0..2 face the viewer (screen area below 0); 3 is a spare corner.
  const projected = (z: number[], depth: number[]): Projected => ({
    x: Int32Array.from([0, 0, 8, 8]),
    y: Int32Array.from([0, 8, 8, 0]),
    z: Int32Array.from(z),
    depth: Int32Array.from(depth),
  });
  const model = (faces: number[][]) => ({ faceCount: faces.length, indices: Uint32Array.from(faces.flat()) }) as GameModel;

  test.each([
    ["every corner at z 50 or more is kept", [50, 60, 70, 80], [0, 0, 0, 0], [[0, 1, 2]], [0], [5]],
    ["a corner at z 49 drops the face", [50, 49, 70, 80], [0, 0, 0, 0], [[0, 1, 2]], [], []],
    ["a face seen from behind is dropped", [99, 99, 99, 99], [0, 0, 0, 0], [[0, 2, 1]], [], []],
    ["a face without area is dropped", [99, 99, 99, 99], [0, 0, 0, 0], [[0, 1, 1]], [], []],
    ["the mean depth truncates toward zero", [99, 99, 99, 99], [-1, -1, 0, 0], [[0, 1, 2]], [0], [5]],
    ["buckets clamp to 0", [99, 99, 99, 99], [-40, -40, -40, 0], [[0, 1, 2]], [0], [0]],
    ["buckets clamp to the depth range - 1", [99, 99, 99, 99], [40, 40, 40, 0], [[0, 1, 2]], [0], [19]],
    ["faces stay in face order", [99, 99, 99, 99], [3, 3, 3, 9], [[0, 1, 2], [3, 0, 1], [1, 2, 3]], [0, 1, 2], [8, 10, 10]],
  ])("%s", (_name, z, depth, faces, kept, buckets) => {
    const b = bucketFaces(model(faces), projected(z, depth), setup);
    expect(Array.from(b.faces)).toEqual(kept);
    expect(Array.from(b.bucket)).toEqual(buckets);
  });
});

describe("drawing order (steps 7 and 8)", () => {
  const buckets = (pairs: Array<[number, number]>): Buckets => ({
    faces: Int32Array.from(pairs.map((_, i) => i)),
    bucket: Int32Array.from(pairs.map(([, bucket]) => bucket)),
  });
  const withPriorities = (pairs: Array<[number, number]>) =>
    ({ faceCount: pairs.length, priorities: Uint8Array.from(pairs.map(([p]) => p)) }) as GameModel;

  test("without priorities: strictly from the farthest bucket to the nearest, ties in face order", () => {
    const b = buckets([[0, 3], [0, 9], [0, 3], [0, 0], [0, 9], [0, 12]]);
    expect(Array.from(drawOrder({ faceCount: 6, priorities: null } as GameModel, b, 13))).toEqual([5, 1, 4, 0, 2, 3]);
  });

  test("with priorities: lists by priority, late faces let in against the averages", () => {
    // [priority, bucket] per face. A12 = (40 + 20) / 2 = 30, A34 = (30 + 10) / 2 = 20, A68 = (25 + 15) / 2 = 20.
    // Late faces: list 10 (faces 0, 7 at 50, 5) then list 11 (faces 4, 12 at 35, 2); 200 counts as 11.
    const pairs: Array<[number, number]> = [
      [10, 50], [1, 40], [2, 20], [0, 45], [11, 35], [3, 30], [4, 10], [10, 5], [6, 25], [8, 15], [5, 12], [9, 60], [200, 2],
    ];
    const order = drawOrder(withPriorities(pairs), buckets(pairs), 61);
    // Face 0 (50 > A12) goes before list 0; face 7 (5) then holds back face 4 (35) until the end.
    expect(Array.from(order)).toEqual([0, 3, 1, 2, 5, 6, 10, 8, 9, 11, 7, 4, 12]);
  });

  test.each([
    // Lists 1 and 2 empty: A12 is 0, so late faces above bucket 0 come first; list 11 alone when 10 is empty.
    ["list 11 alone, A12 of empty lists", [[11, 3], [0, 7], [11, 0]], [0, 1, 2]],
    // A34 = 8: the late face at 9 waits for p = 3; the one at 4 goes at p = 5 (A68 of empty lists is 0).
    ["late faces at p = 3", [[10, 9], [3, 8], [10, 4], [2, 30], [0, 1]], [4, 3, 0, 1, 2]],
    // A68 = (2 + 10) / 2 = 6: the late face at 7 waits past A12 and A34, and goes at p = 5 before list 5.
    ["late faces at p = 5", [[10, 7], [6, 2], [8, 10], [5, 1], [4, 20], [1, 30], [2, 30]], [5, 6, 4, 0, 3, 1, 2]],
    ["the same bucket keeps face order within a list", [[4, 5], [4, 5], [2, 5]], [2, 0, 1]],
  ])("%s", (_name, pairs, expected) => {
    const p = pairs as Array<[number, number]>;
    expect(Array.from(drawOrder(withPriorities(p), buckets(p), 64))).toEqual(expected);
  });
});
