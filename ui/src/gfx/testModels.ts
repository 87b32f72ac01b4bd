// Small hand-made models for the tests, written in the server's JSON format.

export interface ModelSpec {
  kind?: string;
  vertices: Array<[number, number, number]>;
  faces: Array<[number, number, number]>;
  colours: number[];
  /** Flat faces (flag bit 0); default all smooth. */
  flat?: boolean[];
  alphas?: number[];
  priorities?: number[];
  indexBits?: 16 | 32;
  textures?: Array<{ png: Uint8Array; opaque?: boolean; anim?: [number, number] }>;
  faceTextures?: number[];
  uvs?: number[];
  lighting?: Record<string, number>;
  icon?: Record<string, unknown> & { posed?: Array<[number, number, number]> };
}

export function base64(bytes: Uint8Array): string {
  let text = "";
  for (const b of bytes) text += String.fromCharCode(b);
  return btoa(text);
}

function int16(values: number[]): string {
  const out = new Uint8Array(values.length * 2);
  values.forEach((v, i) => new DataView(out.buffer).setInt16(2 * i, v, true));
  return base64(out);
}

/** The JSON model of a spec, as the server sends it. */
export function modelJson(spec: ModelSpec): Record<string, unknown> {
  const wide = spec.indexBits === 32;
  const indexBytes = new Uint8Array(spec.faces.length * 3 * (wide ? 4 : 2));
  const view = new DataView(indexBytes.buffer);
  spec.faces.flat().forEach((v, i) => (wide ? view.setUint32(4 * i, v, true) : view.setUint16(2 * i, v, true)));
  const colours = new Uint8Array(spec.colours.length * 2);
  spec.colours.forEach((c, i) => new DataView(colours.buffer).setUint16(2 * i, c, true));
  const json: Record<string, unknown> = {
    format: 1,
    kind: spec.kind ?? "item",
    vertex_count: spec.vertices.length,
    face_count: spec.faces.length,
    positions: int16(spec.vertices.flat()),
    index_bits: wide ? 32 : 16,
    indices: base64(indexBytes),
    colours: base64(colours),
    flags: base64(Uint8Array.from(spec.faces.map((_, f) => (spec.flat?.[f] ? 1 : 0)))),
  };
  if (spec.alphas) json["alphas"] = base64(Uint8Array.from(spec.alphas));
  if (spec.priorities) json["priorities"] = base64(Uint8Array.from(spec.priorities));
  if (spec.textures) {
    json["textures"] = spec.textures.map((t) => ({ png: base64(t.png), opaque: t.opaque ?? false, anim: t.anim ?? [0, 0] }));
  }
  if (spec.faceTextures) json["face_textures"] = base64(Uint8Array.from(spec.faceTextures));
  if (spec.uvs) json["uvs"] = base64(new Uint8Array(Float32Array.from(spec.uvs).buffer));
  if (spec.lighting) json["lighting"] = spec.lighting;
  if (spec.icon) {
    const { posed, ...icon } = spec.icon;
    json["icon"] = posed ? { ...icon, positions: int16(posed.flat()) } : icon;
  }
  return json;
}

/** A colour from hue (0..63), saturation (0..7) and lightness (0..127). */
export const hsl = (h: number, s: number, l: number) => (h << 10) | (s << 7) | l;

/** A cube of side 2 × half about the origin, its faces wound to face outwards in the game's axes. */
export function cube(half: number, colour: number): ModelSpec {
  const h = half;
  const vertices: Array<[number, number, number]> = [
    [-h, -h, -h], [h, -h, -h], [h, h, -h], [-h, h, -h],
    [-h, -h, h], [h, -h, h], [h, h, h], [-h, h, h],
  ];
  // Quads listed counter-clockwise as seen from outside in a y-down view.
  const quads = [
    [0, 3, 2, 1], // z = -h (towards the viewer)
    [4, 5, 6, 7], // z = +h
    [0, 4, 7, 3], // x = -h
    [1, 2, 6, 5], // x = +h
    [0, 1, 5, 4], // y = -h (top)
    [3, 7, 6, 2], // y = +h (bottom)
  ];
  const faces: Array<[number, number, number]> = [];
  for (const [a, b, c, d] of quads) faces.push([a, b, c], [a, c, d]);
  return { vertices, faces, colours: faces.map(() => colour) };
}

/** A square pyramid: apex up (negative y in the game's axes), base at y = half. */
export function pyramid(half: number, colour: number): ModelSpec {
  const h = half;
  const vertices: Array<[number, number, number]> = [[0, -h, 0], [-h, h, -h], [h, h, -h], [h, h, h], [-h, h, h]];
  const faces: Array<[number, number, number]> = [
    [0, 1, 2],
    [0, 2, 3],
    [0, 3, 4],
    [0, 4, 1],
    [1, 3, 2],
    [1, 4, 3],
  ];
  return { vertices, faces, colours: faces.map(() => colour), flat: faces.map(() => true) };
}
