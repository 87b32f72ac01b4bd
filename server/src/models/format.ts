// A mesh written in the model JSON format the page reads: base64 little-endian arrays, one
// colour, flag, alpha and priority per face, textures with their per-face u, v.
import type { Mesh } from './mesh.js';
import type { ModelTexture } from './textures.js';

export interface IconParams {
  xan2d: number;
  yan2d: number;
  zan2d: number;
  zoom2d: number;
  xof2d: number;
  yof2d: number;
  turned?: boolean;
}

export interface ModelJson {
  format: 1;
  kind: string;
  vertex_count: number;
  face_count: number;
  positions: string;
  index_bits: 16 | 32;
  indices: string;
  colours: string;
  flags: string;
  alphas?: string;
  priorities?: string;
  textures?: { png: string; opaque: boolean; anim: [number, number] }[];
  face_textures?: string;
  uvs?: string;
  lighting?: { ambient: number; contrast: number; x: number; y: number; z: number };
  icon?: IconParams;
}

export interface EncodeOptions {
  kind: string;
  textures?: readonly ModelTexture[];
  icon?: IconParams;
  /** 32-bit indices even when 16 would do (more than 65,535 vertices always takes 32). */
  wide?: boolean;
  lighting?: ModelJson['lighting'];
}

const clamp16 = (v: number) => Math.max(-32768, Math.min(32767, Math.round(v)));

/** Positions as the format stores them: whole units, signed 16-bit. */
export function roundedPositions(mesh: Mesh): Int16Array {
  const out = new Int16Array(mesh.vertices.length * 3);
  mesh.vertices.forEach((v, i) => v.forEach((c, k) => (out[3 * i + k] = clamp16(c))));
  return out;
}

const b64 = (bytes: ArrayBufferView) => Buffer.from(bytes.buffer, bytes.byteOffset, bytes.byteLength).toString('base64');

export function encodeModel(mesh: Mesh, options: EncodeOptions): ModelJson {
  const faces = mesh.faces;
  const wide = options.wide === true || mesh.vertices.length > 0xffff;
  const indices = wide ? new Uint32Array(faces.length * 3) : new Uint16Array(faces.length * 3);
  faces.forEach((f, i) => indices.set(f.corners, 3 * i));
  const json: ModelJson = {
    format: 1,
    kind: options.kind,
    vertex_count: mesh.vertices.length,
    face_count: faces.length,
    positions: b64(roundedPositions(mesh)),
    index_bits: wide ? 32 : 16,
    indices: b64(indices),
    colours: b64(Uint16Array.from(faces, (f) => f.paint.colour)),
    flags: b64(Uint8Array.from(faces, (f) => (f.paint.flat ? 1 : 0))),
  };
  if (faces.some((f) => f.paint.alpha)) json.alphas = b64(Uint8Array.from(faces, (f) => f.paint.alpha ?? 0));
  if (faces.some((f) => f.paint.priority)) json.priorities = b64(Uint8Array.from(faces, (f) => f.paint.priority ?? 0));
  const textures = options.textures ?? [];
  if (textures.length > 0 && faces.some((f) => f.uvs)) {
    json.textures = textures.map((t) => ({ png: t.png.toString('base64'), opaque: t.opaque, anim: t.anim }));
    json.face_textures = b64(Uint8Array.from(faces, (f) => (f.uvs && f.paint.texture ? f.paint.texture.index + 1 : 0)));
    json.uvs = b64(Float32Array.from(faces.flatMap((f) => (f.uvs && f.paint.texture ? f.uvs : []))));
  }
  if (options.lighting) json.lighting = options.lighting;
  if (options.icon) json.icon = options.icon;
  return json;
}
