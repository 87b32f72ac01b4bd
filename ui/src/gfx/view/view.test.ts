import { describe, expect, test } from "vitest";
import { cameraPlanes, modelViewProjection, transformPoint } from "./camera";
import { atlasPixels } from "./glScene";
import { litLightness, viewerLight } from "./lighting";
import { textureOffset } from "./textureAnim";
import { kPitchLimit, ViewControl } from "./viewControl";
import { kMotionFrameMs, nextFrameWait } from "./framePacing";

const tan15 = Math.tan((15 * Math.PI) / 180);
const frame = { centre: [0, 5, 0] as [number, number, number], halfHeight: 10, halfWidth: 4, radius: Math.hypot(4, 10) };
const start = { yaw: 0, pitch: (8 * Math.PI) / 180, zoom: 1, spin: true, spinSpeed: 0.35 };

describe("camera", () => {
  test("a tall model: the height decides the distance, plus the half width, over the zoom", () => {
    const p = cameraPlanes(frame, 0.9, 1, 1);
    expect(p.distance).toBeCloseTo(10 / 0.9 / tan15 + 4);
    expect(p.near).toBe(1);
    expect(p.far).toBeCloseTo(p.distance + 4 * frame.radius + 10);
    expect(cameraPlanes(frame, 0.9, 1, 2).distance).toBeCloseTo(p.distance / 2);
  });

  test("a narrow view of a wide model: the width decides; near is a hundredth of a long distance", () => {
    const wide = { ...frame, halfHeight: 1, halfWidth: 400, radius: 400 };
    const p = cameraPlanes(wide, 0.9, 0.5, 1);
    expect(p.distance).toBeCloseTo(400 / 0.9 / (tan15 * 0.5) + 400);
    expect(p.near).toBeCloseTo(p.distance / 100);
  });

  test("the frame's top and bottom land at the fill share of the view; yaw and pitch turn around the centre", () => {
    const planes = cameraPlanes(frame, 0.9, 1, 1);
    const m = modelViewProjection(frame, 0, 0, 1, planes);
    // The centre of the frame is in the middle of the view.
    const centre = transformPoint(m, [0, 5, 0]);
    expect(centre[0] / centre[3]).toBeCloseTo(0);
    expect(centre[1] / centre[3]).toBeCloseTo(0);
    // The top of the frame, as far forward as the half width, is at 0.9 of the half view.
    const top = transformPoint(m, [0, 15, 4]);
    expect(top[1] / top[3]).toBeCloseTo(0.9);
    // A quarter turn of yaw brings a point on +z to the right; positive pitch brings the top towards the viewer.
    const turned = transformPoint(modelViewProjection(frame, Math.PI / 2, 0, 1, planes), [0, 5, 4]);
    expect(turned[0] / turned[3]).toBeGreaterThan(0);
    const level = transformPoint(m, [0, 15, 0]);
    const tilted = transformPoint(modelViewProjection(frame, 0, 0.3, 1, planes), [0, 15, 0]);
    expect(tilted[3]).toBeLessThan(level[3]);
  });
});

describe("input and spin", () => {
  test("dragging turns 0.01 radian a pixel; the pitch stops at 60 degrees either way", () => {
    const c = new ViewControl(start);
    c.drag(50, 0, 0);
    expect(c.yaw).toBeCloseTo(0.5);
    c.drag(0, 100000, 0);
    expect(c.pitch).toBe(kPitchLimit);
    c.drag(0, -100000, 0);
    expect(c.pitch).toBe(-kPitchLimit);
  });

  test.each([
    ["wheel towards the user zooms in", (c: ViewControl) => c.wheel(-200, 0), Math.exp(0.3)],
    ["the wheel never goes above 4", (c: ViewControl) => c.wheel(-100000, 0), 4],
    ["the wheel never goes below 0.5", (c: ViewControl) => c.wheel(100000, 0), 0.5],
    ["pinching apart zooms by the ratio", (c: ViewControl) => c.pinch(100, 150, 0), 1.5],
    ["a pinch within the limits too", (c: ViewControl) => c.pinch(10, 1000, 0), 4],
  ])("zoom: %s", (_name, act, zoom) => {
    const c = new ViewControl(start);
    act(c);
    expect(c.zoom).toBeCloseTo(zoom);
  });

  test("a double click returns yaw, pitch and zoom to their start values", () => {
    const c = new ViewControl({ ...start, zoom: 1.1 });
    c.drag(30, 20, 0);
    c.wheel(-300, 0);
    c.reset(0);
    expect([c.yaw, c.pitch, c.zoom]).toEqual([0, start.pitch, 1.1]);
  });

  test("the spin pauses for 4 seconds after input and while dragging; steps are at most 0.1 s", () => {
    const c = new ViewControl(start);
    expect(c.advance(0.016, 0)).toBe(true);
    expect(c.yaw).toBeCloseTo(0.016 * 0.35);
    c.yaw = 0;
    expect(c.advance(5, 1)).toBe(true);
    expect(c.yaw).toBeCloseTo(0.1 * 0.35);
    c.drag(0, 0, 1000);
    expect(c.advance(0.016, 4999)).toBe(false);
    expect(c.spinWait(4999)).toBe(1);
    expect(c.advance(0.016, 5000)).toBe(true);
    c.dragging = true;
    expect(c.spinning(20000)).toBe(false);
    expect(c.spinWait(20000)).toBe(Infinity);
  });

  test("reduced motion stops the spin; dragging still turns", () => {
    const c = new ViewControl(start);
    c.reducedMotion = true;
    expect(c.advance(0.05, 10000)).toBe(false);
    expect(c.spinWait(10000)).toBe(Infinity);
    c.drag(20, 0, 10000);
    expect(c.yaw).toBeCloseTo(0.2);
    const still = new ViewControl({ ...start, spin: false });
    expect(still.spinning(1e9)).toBe(false);
  });
});

describe("texture animation", () => {
  test.each([
    ["direction 1 moves v back", [1, 1], 1, [0, -(50 / 128)]],
    ["direction 2 moves u on", [2, 1], 1, [50 / 128, 0]],
    ["direction 3 moves v on", [3, 2], 1, [0, 100 / 128]],
    ["direction 4 moves u back", [4, 1], 1, [-(50 / 128), 0]],
    ["the offset wraps at 1", [2, 1], 3, [((150 / 128) % 1), 0]],
    ["direction 0 does not move", [0, 5], 1, [0, 0]],
    ["speed 0 does not move", [3, 0], 1, [0, 0]],
    ["an unknown direction does not move", [7, 1], 1, [0, 0]],
  ])("%s", (_name, anim, seconds, offset) => {
    const got = textureOffset(anim as [number, number], seconds);
    expect(got[0]).toBeCloseTo(offset[0]);
    expect(got[1]).toBeCloseTo(offset[1]);
  });
});

describe("viewer lighting", () => {
  test("the game's factors from the default lighting", () => {
    const l = viewerLight({ ambient: 64, contrast: 850, x: -30, y: -50, z: -30 }, 0, 0);
    // m = trunc(√4300) = 65; f = (850 × 65) >> 8 = 215.
    expect(l.smoothFactor).toBeCloseTo((65 * 256) / 215);
    expect(l.flatFactor).toBeCloseTo((65 * 256) / (215 + 107));
    const len = Math.hypot(30, 50, 30);
    expect(l.direction.map((v) => +v.toFixed(6))).toEqual([-30 / len, 50 / len, 30 / len].map((v) => +v.toFixed(6)));
  });

  test("no contrast gives factors of 0; the start view turns the light once", () => {
    const l = viewerLight({ ambient: 64, contrast: 0, x: 0, y: 0, z: -10 }, Math.PI / 2, 0);
    expect([l.smoothFactor, l.flatFactor]).toEqual([0, 0]);
    // (0, 0, 10) turned a quarter about the vertical axis points along x.
    expect(l.direction[0]).toBeCloseTo(1);
    expect(l.direction[2]).toBeCloseTo(0);
  });

  test("lit lightness: floor twice, clamped to 2..126", () => {
    expect(litLightness(100, 64, 77.4, 0.5)).toBe(Math.floor((100 * 102) / 128));
    expect(litLightness(127, 64, 300, 1)).toBe(126);
    expect(litLightness(50, 64, 300, -1)).toBe(2);
  });
});

test("the atlas: 128 px cells, 4 to a row", () => {
  const cells = Array.from({ length: 5 }, (_, n) => new Uint8Array(128 * 128 * 4).fill(n + 1));
  const atlas = atlasPixels(cells);
  expect([atlas.width, atlas.height]).toEqual([512, 256]);
  const at = (x: number, y: number) => atlas.data[(y * 512 + x) * 4];
  expect([at(0, 0), at(127, 127), at(128, 0), at(511, 127), at(0, 128), at(128, 128)]).toEqual([1, 1, 2, 4, 5, 0]);
});

describe("frame pacing", () => {
  const still = { dirty: false, moving: false, wakeIn: Infinity };
  test.each([
    ["a change is drawn at once, even right after a frame", 1000, 995, { ...still, dirty: true, moving: true }, 0],
    ["the first frame of motion comes at once", 1000, 0, { ...still, moving: true }, 0],
    ["motion waits out the rest of its frame time", 1010, 1000, { ...still, moving: true }, kMotionFrameMs - 10],
    ["motion late for its frame comes at once", 1100, 1000, { ...still, moving: true }, 0],
    ["nothing moving sleeps until the spin wakes", 1000, 0, { ...still, wakeIn: 2500 }, 2500],
    ["nothing moving and nothing to wake for sleeps for good", 1000, 990, still, Infinity],
  ])("%s", (_name, now, lastDraw, needs, wait) => {
    expect(nextFrameWait(now, lastDraw, needs)).toBeCloseTo(wait);
  });
});
