// A model under construction: vertices in the game's axes (x right, y down, z away from the
// viewer) and faces with the game's per-face colour, shading flag, alpha, priority and
// texture. A face's corners run so that (v1 - v0) x (v2 - v0) points out of the solid;
// that is the side the game draws.

export type Vec3 = [number, number, number];

/** How a face is painted. `colour` is the game's 16-bit HSL (models/colour.ts). */
export interface Paint {
  colour: number;
  /** One normal for the whole face instead of smooth vertex normals. */
  flat?: boolean;
  /** 0 opaque to 255 almost clear. */
  alpha?: number;
  /** The game's draw priority, 0 to 11: higher wins over a face in the same place. */
  priority?: number;
  /** A texture of the model (index into its list) and how a corner's position maps to u, v. */
  texture?: { index: number; map: (p: Vec3) => [number, number] };
}

export interface Face {
  corners: [number, number, number];
  paint: Paint;
  /** u, v of the three corners for a textured face. */
  uvs: number[] | null;
}

export class Mesh {
  readonly vertices: Vec3[] = [];
  readonly faces: Face[] = [];

  vertex(x: number, y: number, z: number): number {
    this.vertices.push([x, y, z]);
    return this.vertices.length - 1;
  }

  face(a: number, b: number, c: number, paint: Paint): this {
    const map = paint.texture?.map;
    const uvs = map ? [a, b, c].flatMap((i) => map(this.vertices[i])) : null;
    this.faces.push({ corners: [a, b, c], paint, uvs });
    return this;
  }

  /** A four-cornered face as two triangles; corners in drawing order. */
  quad(a: number, b: number, c: number, d: number, paint: Paint): this {
    return this.face(a, b, c, paint).face(a, c, d, paint);
  }

  /** Adds another mesh's vertices and faces (the other mesh is left as it is). */
  add(other: Mesh): this {
    const offset = this.vertices.length;
    for (const v of other.vertices) this.vertices.push([...v]);
    for (const f of other.faces) {
      this.faces.push({ corners: [f.corners[0] + offset, f.corners[1] + offset, f.corners[2] + offset], paint: f.paint, uvs: f.uvs && [...f.uvs] });
    }
    return this;
  }

  /** Changes every vertex in place. A transform that mirrors the solid must also call flip(). */
  transform(fn: (v: Vec3) => Vec3): this {
    for (let i = 0; i < this.vertices.length; i++) this.vertices[i] = fn(this.vertices[i]);
    return this;
  }

  move(dx: number, dy: number, dz: number): this {
    return this.transform(([x, y, z]) => [x + dx, y + dy, z + dz]);
  }

  scale(sx: number, sy = sx, sz = sx): this {
    this.transform(([x, y, z]) => [x * sx, y * sy, z * sz]);
    return sx * sy * sz < 0 ? this.flip() : this;
  }

  /** Turns about an axis by degrees (right-handed in the game's axes). */
  rotate(axis: 'x' | 'y' | 'z', degrees: number): this {
    const r = (degrees * Math.PI) / 180;
    const c = Math.cos(r);
    const s = Math.sin(r);
    return this.transform(([x, y, z]) => {
      if (axis === 'x') return [x, y * c - z * s, y * s + z * c];
      if (axis === 'y') return [x * c + z * s, y, -x * s + z * c];
      return [x * c - y * s, x * s + y * c, z];
    });
  }

  /** Reverses every face's corners (after a mirroring transform). */
  flip(): this {
    for (const f of this.faces) {
      f.corners = [f.corners[0], f.corners[2], f.corners[1]];
      if (f.uvs) f.uvs = [f.uvs[0], f.uvs[1], f.uvs[4], f.uvs[5], f.uvs[2], f.uvs[3]];
    }
    return this;
  }

  /** Gives every face a new paint chosen from its old one. */
  repaint(fn: (paint: Paint) => Paint): this {
    for (const f of this.faces) f.paint = fn(f.paint);
    return this;
  }

  bounds(): { min: Vec3; max: Vec3 } {
    const min: Vec3 = [Infinity, Infinity, Infinity];
    const max: Vec3 = [-Infinity, -Infinity, -Infinity];
    for (const v of this.vertices) {
      for (let k = 0; k < 3; k++) {
        min[k] = Math.min(min[k], v[k]);
        max[k] = Math.max(max[k], v[k]);
      }
    }
    return { min, max };
  }

  clone(): Mesh {
    return new Mesh().add(this);
  }
}
