// A model turned into per-corner vertex data for the viewer, and the box
// that frames it.
import { faceTexture, splitColour, uvStarts, type GameModel } from "./modelFormat";

/** What the camera frames: centre, half height, half width and radius. */
export interface Frame {
  centre: [number, number, number];
  halfHeight: number;
  halfWidth: number;
  radius: number;
}

/** Floats per corner in `Mesh.data`, in this order. */
export const kCornerLayout = {
  position: 0, // x, y, z
  normal: 3, // x, y, z (face normal, or the vertex's sum of smooth face normals)
  colour: 6, // hue 0..63, saturation 0..7, lightness 0..127, alpha 0..255
  extra: 10, // priority, flat (0 or 1), texture number or -1
  uv: 13, // u, v
  stride: 15,
} as const;

export interface Mesh {
  /** Corners of all faces, opaque faces first; kCornerLayout.stride floats each. */
  data: Float32Array;
  cornerCount: number;
  /** Corners of the opaque faces, which come first. */
  opaqueCorners: number;
  frame: Frame;
  /** Whether some face draws with a texture. */
  usesTextures: boolean;
}

const kEmptyFrame: Frame = { centre: [0, 0, 0], halfHeight: 1, halfWidth: 1, radius: Math.SQRT2 };

function faceNormals(model: GameModel, flipped: Float32Array): { face: Float32Array; vertex: Float32Array } {
  const face = new Float32Array(model.faceCount * 3);
  const vertex = new Float32Array(model.vertexCount * 3);
  const idx = model.indices;
  for (let f = 0; f < model.faceCount; f++) {
    const a = idx[3 * f] * 3;
    const b = idx[3 * f + 1] * 3;
    const c = idx[3 * f + 2] * 3;
    const ux = flipped[b] - flipped[a];
    const uy = flipped[b + 1] - flipped[a + 1];
    const uz = flipped[b + 2] - flipped[a + 2];
    const vx = flipped[c] - flipped[a];
    const vy = flipped[c + 1] - flipped[a + 1];
    const vz = flipped[c + 2] - flipped[a + 2];
    let nx = uy * vz - uz * vy;
    let ny = uz * vx - ux * vz;
    let nz = ux * vy - uy * vx;
    const length = Math.hypot(nx, ny, nz);
    // A face without area has no direction; it adds nothing and lights as edge-on.
    if (length > 0) {
      nx /= length;
      ny /= length;
      nz /= length;
    }
    face[3 * f] = nx;
    face[3 * f + 1] = ny;
    face[3 * f + 2] = nz;
    if ((model.flags[f] & 1) === 0) {
      for (const v of [a, b, c]) {
        vertex[v] += nx;
        vertex[v + 1] += ny;
        vertex[v + 2] += nz;
      }
    }
  }
  return { face, vertex };
}

/** The frame of a set of corner positions; the box from -1 to 1 when there are none. */
export function frameOf(data: Float32Array, cornerCount: number, stride: number): Frame {
  if (cornerCount === 0) return { ...kEmptyFrame, centre: [...kEmptyFrame.centre] };
  let minX = Infinity;
  let maxX = -Infinity;
  let minY = Infinity;
  let maxY = -Infinity;
  let minZ = Infinity;
  let maxZ = -Infinity;
  let reach = 0;
  for (let i = 0; i < cornerCount; i++) {
    const x = data[i * stride];
    const y = data[i * stride + 1];
    const z = data[i * stride + 2];
    minX = Math.min(minX, x);
    maxX = Math.max(maxX, x);
    minY = Math.min(minY, y);
    maxY = Math.max(maxY, y);
    minZ = Math.min(minZ, z);
    maxZ = Math.max(maxZ, z);
    reach = Math.max(reach, Math.abs(x), Math.abs(z));
  }
  const halfHeight = (maxY - minY) / 2;
  return {
    centre: [0, (minY + maxY) / 2, 0],
    halfHeight,
    halfWidth: Math.max(reach, Math.max(maxX - minX, maxZ - minZ) / 2),
    radius: Math.hypot(reach, halfHeight),
  };
}

/** Builds the viewer's mesh: flipped axes, normals, opaque faces first, per-corner attributes. */
export function buildMesh(model: GameModel): Mesh {
  const flipped = new Float32Array(model.vertexCount * 3);
  for (let v = 0; v < model.vertexCount; v++) {
    flipped[3 * v] = model.positions[3 * v];
    flipped[3 * v + 1] = -model.positions[3 * v + 1];
    flipped[3 * v + 2] = -model.positions[3 * v + 2];
  }
  const normals = faceNormals(model, flipped);

  const uvStart = uvStarts(model);

  const see = (f: number) => (model.alphas ? model.alphas[f] : 0) !== 0;
  const order: number[] = [];
  for (let f = 0; f < model.faceCount; f++) if (!see(f)) order.push(f);
  const opaqueFaces = order.length;
  for (let f = 0; f < model.faceCount; f++) if (see(f)) order.push(f);

  const L = kCornerLayout;
  const data = new Float32Array(model.faceCount * 3 * L.stride);
  let usesTextures = false;
  order.forEach((f, slot) => {
    const flat = (model.flags[f] & 1) !== 0;
    const [hue, saturation, lightness] = splitColour(model.colours[f]);
    const texture = uvStart[f] >= 0 ? faceTexture(model, f) : -1;
    if (texture >= 0) usesTextures = true;
    for (let k = 0; k < 3; k++) {
      const v = model.indices[3 * f + k];
      const o = (slot * 3 + k) * L.stride;
      data.set(flipped.subarray(3 * v, 3 * v + 3), o + L.position);
      const normal = flat ? normals.face.subarray(3 * f, 3 * f + 3) : normals.vertex.subarray(3 * v, 3 * v + 3);
      data.set(normal, o + L.normal);
      data[o + L.colour] = hue;
      data[o + L.colour + 1] = saturation;
      data[o + L.colour + 2] = lightness;
      data[o + L.colour + 3] = model.alphas ? model.alphas[f] : 0;
      data[o + L.extra] = model.priorities ? model.priorities[f] : 0;
      data[o + L.extra + 1] = flat ? 1 : 0;
      data[o + L.extra + 2] = texture;
      if (texture >= 0 && model.uvs) {
        data[o + L.uv] = model.uvs[uvStart[f] + 2 * k];
        data[o + L.uv + 1] = model.uvs[uvStart[f] + 2 * k + 1];
      }
    }
  });

  const cornerCount = model.faceCount * 3;
  return {
    data,
    cornerCount,
    opaqueCorners: opaqueFaces * 3,
    frame: frameOf(data, cornerCount, L.stride),
    usesTextures,
  };
}
