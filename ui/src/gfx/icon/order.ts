// Steps 6 to 8 of the item sprite: which faces are drawn, and in what order
// (painter's order by depth bucket, then the game's face priorities).
import type { GameModel } from "../model/modelFormat";
import { kNearClip, type Projected, type ProjectionSetup } from "./projection";

const imul = Math.imul;

export interface Buckets {
  /** Faces kept, in face order. */
  faces: Int32Array;
  /** The depth bucket of each kept face (same index as `faces`). */
  bucket: Int32Array;
}

/** Step 6: faces with every corner in front of the camera and facing it, each with its bucket. */
export function bucketFaces(model: GameModel, p: Projected, setup: ProjectionSetup): Buckets {
  const faces: number[] = [];
  const buckets: number[] = [];
  const top = setup.depthRange - 1;
  const idx = model.indices;
  for (let f = 0; f < model.faceCount; f++) {
    const a = idx[3 * f];
    const b = idx[3 * f + 1];
    const c = idx[3 * f + 2];
    if (p.z[a] < kNearClip || p.z[b] < kNearClip || p.z[c] < kNearClip) continue;
    const area = (imul(p.x[b] - p.x[a], p.y[c] - p.y[a]) - imul(p.y[b] - p.y[a], p.x[c] - p.x[a])) | 0;
    if (area >= 0) continue;
    let bucket = ((((p.depth[a] + p.depth[b] + p.depth[c]) | 0) / 3) | 0) + setup.near;
    if (bucket > top) bucket = top;
    if (bucket < 0) bucket = 0;
    faces.push(f);
    buckets.push(bucket);
  }
  return { faces: Int32Array.from(faces), bucket: Int32Array.from(buckets) };
}

/** The kept faces from the highest bucket to 0, each bucket in the order its faces came. */
function farthestFirst(b: Buckets, depthRange: number): Int32Array {
  const counts = new Int32Array(Math.max(depthRange, 1) + 1);
  for (let i = 0; i < b.faces.length; i++) counts[b.bucket[i]]++;
  // Start of each bucket in the output, the highest bucket first.
  let at = 0;
  for (let d = counts.length - 1; d >= 0; d--) {
    const n = counts[d];
    counts[d] = at;
    at += n;
  }
  const out = new Int32Array(b.faces.length);
  for (let i = 0; i < b.faces.length; i++) out[counts[b.bucket[i]]++] = i;
  return out;
}

const average = (sum: number, n: number) => (n > 0 ? (sum / n) | 0 : 0);

/** Steps 7 and 8: the faces to draw, in drawing order. */
export function drawOrder(model: GameModel, b: Buckets, depthRange: number): Int32Array {
  const order = farthestFirst(b, depthRange);
  const priorities = model.priorities;
  if (!priorities) return order.map((i) => b.faces[i]);

  const lists: number[][] = Array.from({ length: 12 }, () => []);
  const depths: number[][] = Array.from({ length: 12 }, () => []);
  const sums = new Array<number>(10).fill(0);
  for (const i of order) {
    const face = b.faces[i];
    const list = Math.min(11, priorities[face]);
    lists[list].push(face);
    depths[list].push(b.bucket[i]);
    if (list < 10) sums[list] = (sums[list] + b.bucket[i]) | 0;
  }
  const pair = (p: number, q: number) => average((sums[p] + sums[q]) | 0, lists[p].length + lists[q].length);
  const a12 = pair(1, 2);
  const a34 = pair(3, 4);
  const a68 = pair(6, 8);

  const late = lists[10].concat(lists[11]);
  const lateDepth = depths[10].concat(depths[11]);
  let next = 0;
  const nextDepth = () => (next < late.length ? lateDepth[next] : -1000);

  const out: number[] = [];
  for (let p = 0; p < 10; p++) {
    const bar = p === 0 ? a12 : p === 3 ? a34 : p === 5 ? a68 : null;
    if (bar !== null) while (nextDepth() > bar) out.push(late[next++]);
    for (const face of lists[p]) out.push(face);
  }
  while (next < late.length) out.push(late[next++]);
  return Int32Array.from(out);
}
