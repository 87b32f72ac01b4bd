// The server's model JSON read into typed arrays. Every length is checked
// against the counts so that later stages can index without guards.
import { decodeBase64 } from "./base64";

export interface ModelLighting {
  ambient: number;
  contrast: number;
  x: number;
  y: number;
  z: number;
}

/** The game's icon parameters of an item model. */
export interface IconParams {
  xan2d: number;
  yan2d: number;
  zan2d: number;
  zoom2d: number;
  xof2d: number;
  yof2d: number;
  /** Vertices already posed for the icon (x, y, z per vertex), or null. */
  positions: Int16Array | null;
  turned: boolean;
}

export interface ModelTexture {
  png: Uint8Array;
  /** See-through texels are drawn black. */
  opaque: boolean;
  /** [direction 0..4, speed]. */
  anim: [number, number];
}

export interface GameModel {
  kind: string;
  vertexCount: number;
  faceCount: number;
  /** x, y, z per vertex in the game's axes (y down, z away from the viewer). */
  positions: Int16Array;
  /** Three vertex indices per face. */
  indices: Uint32Array;
  /** 16-bit colours, one per face. */
  colours: Uint16Array;
  /** One byte per face; bit 0 set means flat shading. */
  flags: Uint8Array;
  alphas: Uint8Array | null;
  priorities: Uint8Array | null;
  /** The first 16 textures; null unless textures, face textures and uvs are all given. */
  textures: ModelTexture[] | null;
  /** One byte per face: 0 untextured, else texture number + 1. */
  faceTextures: Uint8Array | null;
  /** Six floats per textured face, in face order. */
  uvs: Float32Array | null;
  lighting: ModelLighting;
  icon: IconParams | null;
}

export const kMaxTextures = 16;
export const kDefaultLighting: ModelLighting = { ambient: 64, contrast: 850, x: -30, y: -50, z: -30 };

type Json = Record<string, unknown>;

const isObject = (v: unknown): v is Json => typeof v === "object" && v !== null && !Array.isArray(v);
const num = (v: unknown, fallback: number) => (typeof v === "number" && Number.isFinite(v) ? v : fallback);

function count(json: Json, key: string): number {
  const value = json[key];
  if (typeof value !== "number" || !Number.isInteger(value) || value < 0) throw new Error(`model ${key} is not a count`);
  return value;
}

function bytes(json: Json, key: string, need: number): Uint8Array {
  const value = json[key];
  if (typeof value !== "string") throw new Error(`model ${key} is missing`);
  const data = decodeBase64(value);
  if (data.length < need) throw new Error(`model ${key} is too short`);
  return data;
}

function optionalBytes(json: Json, key: string, need: number): Uint8Array | null {
  return typeof json[key] === "string" ? bytes(json, key, need) : null;
}

function readInt16(data: Uint8Array, n: number): Int16Array {
  const out = new Int16Array(n);
  for (let i = 0; i < n; i++) out[i] = data[2 * i] | (data[2 * i + 1] << 8);
  return out;
}

function readIndices(data: Uint8Array, n: number, wide: boolean): Uint32Array {
  const out = new Uint32Array(n);
  if (wide) {
    for (let i = 0; i < n; i++) {
      const o = 4 * i;
      out[i] = (data[o] | (data[o + 1] << 8) | (data[o + 2] << 16) | (data[o + 3] << 24)) >>> 0;
    }
  } else {
    for (let i = 0; i < n; i++) out[i] = data[2 * i] | (data[2 * i + 1] << 8);
  }
  return out;
}

function readFloats(data: Uint8Array): Float32Array {
  const n = data.length >> 2;
  const view = new DataView(data.buffer, data.byteOffset, n * 4);
  const out = new Float32Array(n);
  for (let i = 0; i < n; i++) out[i] = view.getFloat32(4 * i, true);
  return out;
}

function readLighting(value: unknown): ModelLighting {
  if (!isObject(value)) return { ...kDefaultLighting };
  const d = kDefaultLighting;
  return {
    ambient: num(value["ambient"], d.ambient),
    contrast: num(value["contrast"], d.contrast),
    x: num(value["x"], d.x),
    y: num(value["y"], d.y),
    z: num(value["z"], d.z),
  };
}

function readIcon(value: unknown, vertexCount: number): IconParams | null {
  if (!isObject(value)) return null;
  const posed = optionalBytes(value, "positions", vertexCount * 6);
  return {
    xan2d: Math.trunc(num(value["xan2d"], 0)),
    yan2d: Math.trunc(num(value["yan2d"], 0)),
    zan2d: Math.trunc(num(value["zan2d"], 0)),
    zoom2d: Math.trunc(num(value["zoom2d"], 0)),
    xof2d: Math.trunc(num(value["xof2d"], 0)),
    yof2d: Math.trunc(num(value["yof2d"], 0)),
    positions: posed && readInt16(posed, vertexCount * 3),
    turned: value["turned"] !== false,
  };
}

function readTexture(value: unknown): ModelTexture {
  const json = isObject(value) ? value : {};
  const anim = Array.isArray(json["anim"]) ? json["anim"] : [];
  return {
    png: typeof json["png"] === "string" ? decodeBase64(json["png"]) : new Uint8Array(0),
    opaque: json["opaque"] === true,
    anim: [Math.trunc(num(anim[0], 0)), num(anim[1], 0)],
  };
}

/** Reads a model; fails with "unsupported model format " + the value for any format but 1. */
export function decodeModel(json: unknown): GameModel {
  const format = isObject(json) ? json["format"] : undefined;
  if (!isObject(json) || format !== 1) throw new Error("unsupported model format " + String(format));
  const vertexCount = count(json, "vertex_count");
  const faceCount = count(json, "face_count");
  const wide = json["index_bits"] === 32;
  const positions = readInt16(bytes(json, "positions", vertexCount * 6), vertexCount * 3);
  const indices = readIndices(bytes(json, "indices", faceCount * 3 * (wide ? 4 : 2)), faceCount * 3, wide);
  for (let i = 0; i < indices.length; i++) {
    if (indices[i] >= vertexCount) throw new Error("model index out of range");
  }
  const colourBytes = bytes(json, "colours", faceCount * 2);
  const colours = new Uint16Array(faceCount);
  for (let f = 0; f < faceCount; f++) colours[f] = colourBytes[2 * f] | (colourBytes[2 * f + 1] << 8);
  const flags = optionalBytes(json, "flags", faceCount) ?? new Uint8Array(faceCount);
  const alphas = optionalBytes(json, "alphas", faceCount);
  const priorities = optionalBytes(json, "priorities", faceCount);

  let textures: ModelTexture[] | null = null;
  let faceTextures: Uint8Array | null = null;
  let uvs: Float32Array | null = null;
  const textureList = json["textures"];
  if (Array.isArray(textureList) && typeof json["face_textures"] === "string" && typeof json["uvs"] === "string") {
    faceTextures = bytes(json, "face_textures", faceCount);
    uvs = readFloats(bytes(json, "uvs", 0)); // a textured face without its six values draws its colour
    textures = textureList.slice(0, kMaxTextures).map(readTexture);
  }

  return {
    kind: typeof json["kind"] === "string" ? json["kind"] : "",
    vertexCount,
    faceCount,
    positions,
    indices,
    colours,
    flags: flags.subarray(0, faceCount),
    alphas: alphas && alphas.subarray(0, faceCount),
    priorities: priorities && priorities.subarray(0, faceCount),
    textures,
    faceTextures: faceTextures && faceTextures.subarray(0, faceCount),
    uvs,
    lighting: readLighting(json["lighting"]),
    icon: readIcon(json["icon"], vertexCount),
  };
}

/** Hue (0..63), saturation (0..7) and lightness (0..127) of a 16-bit face colour. */
export function splitColour(colour: number): [number, number, number] {
  return [(colour >> 10) & 63, (colour >> 7) & 7, colour & 127];
}

/**
 * The texture number a face draws with (0-based), or -1. A number past the
 * textures the model gives draws as an untextured face.
 */
export function faceTexture(model: GameModel, face: number): number {
  if (!model.faceTextures || !model.textures) return -1;
  const t = model.faceTextures[face] - 1;
  return t >= 0 && t < model.textures.length ? t : -1;
}

/**
 * Where each face's six u, v values start in `uvs` (they come six to a textured
 * face, in face order), or -1 for a face without them. Fills `out` (one per face).
 */
export function uvStarts(model: GameModel, out: Int32Array = new Int32Array(model.faceCount)): Int32Array {
  out.fill(-1);
  if (!model.faceTextures || !model.uvs) return out;
  let next = 0;
  for (let f = 0; f < model.faceCount; f++) {
    if (model.faceTextures[f] === 0) continue;
    if (next + 6 <= model.uvs.length) out[f] = next;
    next += 6;
  }
  return out;
}
