// Benchmark models made in code: a banded sphere of about the asked number of
// faces, with smooth and flat faces, priorities and a few see-through faces.

const b64 = (bytes) => Buffer.from(bytes.buffer, bytes.byteOffset, bytes.byteLength).toString("base64");

/** A sphere of `rings` × `segments` × 2 faces (poles included as thin triangles). */
export function sphereModel(rings, segments, radius = 100) {
  const positions = [];
  for (let i = 0; i <= rings; i++) {
    const polar = (i / rings) * Math.PI;
    for (let j = 0; j < segments; j++) {
      const around = (j / segments) * 2 * Math.PI;
      positions.push(
        Math.round(radius * Math.sin(polar) * Math.cos(around)),
        Math.round(-radius * Math.cos(polar)),
        Math.round(radius * Math.sin(polar) * Math.sin(around)),
      );
    }
  }
  const at = (i, j) => i * segments + (j % segments);
  const indices = [];
  for (let i = 0; i < rings; i++) {
    for (let j = 0; j < segments; j++) {
      indices.push(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j));
    }
  }
  const faces = indices.length / 3;
  const colours = new Uint16Array(faces);
  const flags = new Uint8Array(faces);
  const alphas = new Uint8Array(faces);
  const priorities = new Uint8Array(faces);
  for (let f = 0; f < faces; f++) {
    const band = Math.floor(f / (2 * segments));
    colours[f] = ((band * 5) % 64 << 10) | (5 << 7) | (40 + (f % 7) * 8);
    flags[f] = f % 3 === 0 ? 1 : 0;
    alphas[f] = f % 17 === 0 ? 96 : 0;
    priorities[f] = f % 11 === 0 ? 10 : band % 6;
  }
  return {
    format: 1,
    kind: "item",
    vertex_count: positions.length / 3,
    face_count: faces,
    positions: b64(Int16Array.from(positions)),
    index_bits: 16,
    indices: b64(Uint16Array.from(indices)),
    colours: b64(colours),
    flags: b64(flags),
    alphas: b64(alphas),
    priorities: b64(priorities),
    icon: { xan2d: 200, yan2d: 300, zan2d: 0, zoom2d: 3600, xof2d: 0, yof2d: 0 },
  };
}
