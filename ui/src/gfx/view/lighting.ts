// The game's lighting as the viewer's shaders use it.
import type { ModelLighting } from "../model/modelFormat";
import { rotation, transformPoint } from "./camera";

export interface ViewerLight {
  /** Unit light vector in the mesh's axes, turned once by the start view. */
  direction: [number, number, number];
  ambient: number;
  smoothFactor: number;
  flatFactor: number;
}

export function viewerLight(lighting: ModelLighting, startYaw: number, startPitch: number): ViewerLight {
  const raw: [number, number, number] = [lighting.x, -lighting.y, -lighting.z];
  const m = Math.trunc(Math.hypot(...raw));
  const f = Math.trunc(lighting.contrast * m) >> 8;
  const turned = transformPoint(rotation(startYaw, startPitch), raw);
  const length = Math.hypot(turned[0], turned[1], turned[2]);
  return {
    direction: length > 0 ? [turned[0] / length, turned[1] / length, turned[2] / length] : [0, 0, 0],
    ambient: lighting.ambient,
    smoothFactor: f > 0 ? (m * 256) / f : 0,
    flatFactor: f > 0 ? (m * 256) / (f + Math.floor(f / 2)) : 0,
  };
}

/** The lit lightness at a corner, as the vertex shader works it out (for tests and checks). */
export function litLightness(faceLightness: number, ambient: number, factor: number, d: number): number {
  const v = Math.floor((faceLightness * Math.floor(ambient + factor * d)) / 128);
  return Math.min(126, Math.max(2, v));
}
