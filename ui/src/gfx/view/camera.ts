// The viewer's camera: distance from the frame, clip planes and matrices
// (column-major 4 × 4, as WebGL takes them).
import type { Frame } from "../model/mesh";

export type Mat4 = Float32Array;

export const kFieldOfView = (30 * Math.PI) / 180;
const kTanHalf = Math.tan(kFieldOfView / 2);

export interface CameraPlanes {
  distance: number;
  near: number;
  far: number;
}

/** The distance that makes the frame fill `fill` of the view, then the clip planes. */
export function cameraPlanes(frame: Frame, fill: number, aspect: number, zoom: number): CameraPlanes {
  const fit = Math.max(frame.halfHeight / fill / kTanHalf, frame.halfWidth / fill / (kTanHalf * aspect));
  const distance = (fit + frame.halfWidth) / zoom;
  return { distance, near: Math.max(1, distance / 100), far: distance + 4 * frame.radius + 10 };
}

export function perspective(aspect: number, near: number, far: number): Mat4 {
  const f = 1 / kTanHalf;
  const m = new Float32Array(16);
  m[0] = f / aspect;
  m[5] = f;
  m[10] = (far + near) / (near - far);
  m[11] = -1;
  m[14] = (2 * far * near) / (near - far);
  return m;
}

export function multiply(a: Mat4, b: Mat4): Mat4 {
  const out = new Float32Array(16);
  for (let c = 0; c < 4; c++) {
    for (let r = 0; r < 4; r++) {
      let s = 0;
      for (let k = 0; k < 4; k++) s += a[k * 4 + r] * b[c * 4 + k];
      out[c * 4 + r] = s;
    }
  }
  return out;
}

/** Turns by the yaw about the vertical axis, then by the pitch about the horizontal one. */
export function rotation(yaw: number, pitch: number): Mat4 {
  const cy = Math.cos(yaw);
  const sy = Math.sin(yaw);
  const cp = Math.cos(pitch);
  const sp = Math.sin(pitch);
  const ry = Float32Array.from([cy, 0, -sy, 0, 0, 1, 0, 0, sy, 0, cy, 0, 0, 0, 0, 1]);
  const rx = Float32Array.from([1, 0, 0, 0, 0, cp, sp, 0, 0, -sp, cp, 0, 0, 0, 0, 1]);
  return multiply(rx, ry);
}

function translation(x: number, y: number, z: number): Mat4 {
  return Float32Array.from([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1]);
}

/** Model to clip space: around the frame's centre, turned, then moved back by the distance. */
export function modelViewProjection(frame: Frame, yaw: number, pitch: number, aspect: number, planes: CameraPlanes): Mat4 {
  const [cx, cy, cz] = frame.centre;
  const view = multiply(translation(0, 0, -planes.distance), multiply(rotation(yaw, pitch), translation(-cx, -cy, -cz)));
  return multiply(perspective(aspect, planes.near, planes.far), view);
}

export function transformPoint(m: Mat4, p: [number, number, number]): [number, number, number, number] {
  const out: [number, number, number, number] = [0, 0, 0, 0];
  for (let r = 0; r < 4; r++) out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
  return out;
}
