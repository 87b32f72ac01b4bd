// Steps 6 to 8 of the item sprite: which faces are drawn, and in what order
// (painter's order by depth bucket, then the game's face priorities).
import type { GameModel } from "../model/modelFormat";
import { kNearClip, type Projected, type ProjectionSetup } from "./projection";
import { Scratch } from "./scratch";

const imul = Math.imul;

export interface Buckets {
  /** Faces kept, in face order. */
  faces: Int32Array;
  /** The depth bucket of each kept face (same index as `faces`). */
  bucket: Int32Array;
}

/** Step 6: faces with every corner in front of the camera and facing it, each with its bucket. */
export function bucketFaces(model: GameModel, p: Projected, setup: ProjectionSetup, scratch = new Scratch()): Buckets {
  const faces = scratch.ints("keptFaces", model.faceCount);
  const buckets = scratch.ints("keptBuckets", model.faceCount);
  let kept = 0;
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
    faces[kept] = f;
    buckets[kept] = bucket;
    kept++;
  }
  return { faces: faces.subarray(0, kept), bucket: buckets.subarray(0, kept) };
}

/** The kept faces from the highest bucket to 0, each bucket in the order its faces came. */
function farthestFirst(b: Buckets, depthRange: number, scratch: Scratch): Int32Array {
  const counts = scratch.ints("bucketCounts", Math.max(depthRange, 1) + 1, true);
  for (let i = 0; i < b.faces.length; i++) counts[b.bucket[i]]++;
  // Start of each bucket in the output, the highest bucket first.
  let at = 0;
  for (let d = counts.length - 1; d >= 0; d--) {
    const n = counts[d];
    counts[d] = at;
    at += n;
  }
  const out = scratch.ints("farthestFirst", b.faces.length);
  for (let i = 0; i < b.faces.length; i++) out[counts[b.bucket[i]]++] = i;
  return out;
}

const average = (sum: number, n: number) => (n > 0 ? (sum / n) | 0 : 0);

/** Steps 7 and 8: the faces to draw, in drawing order. */
export function drawOrder(model: GameModel, b: Buckets, depthRange: number, scratch = new Scratch()): Int32Array {
  const order = farthestFirst(b, depthRange, scratch);
  const priorities = model.priorities;
  if (!priorities) {
    for (let i = 0; i < order.length; i++) order[i] = b.faces[order[i]];
    return order;
  }

  // Lists 0 to 11 laid end to end, each in the farthest-first order, so that
  // the late faces (list 10, then list 11) are one run.
  const n = order.length;
  const starts = new Int32Array(13);
  const sums = new Int32Array(12);
  for (let k = 0; k < n; k++) starts[Math.min(11, priorities[b.faces[order[k]]]) + 1]++;
  for (let list = 0; list < 12; list++) starts[list + 1] += starts[list];
  const fill = starts.slice(0, 12);
  const listed = scratch.ints("listedFaces", n);
  const listedDepth = scratch.ints("listedDepths", n);
  for (let k = 0; k < n; k++) {
    const i = order[k];
    const list = Math.min(11, priorities[b.faces[i]]);
    listed[fill[list]] = b.faces[i];
    listedDepth[fill[list]] = b.bucket[i];
    fill[list]++;
    sums[list] = (sums[list] + b.bucket[i]) | 0;
  }
  const size = (list: number) => starts[list + 1] - starts[list];
  const pair = (p: number, q: number) => average((sums[p] + sums[q]) | 0, size(p) + size(q));
  const a12 = pair(1, 2);
  const a34 = pair(3, 4);
  const a68 = pair(6, 8);

  let next = starts[10];
  const lateEnd = starts[12];
  const nextDepth = () => (next < lateEnd ? listedDepth[next] : -1000);
  const out = scratch.ints("drawOrder", n);
  let at = 0;
  for (let p = 0; p < 10; p++) {
    const bar = p === 0 ? a12 : p === 3 ? a34 : p === 5 ? a68 : null;
    if (bar !== null) while (nextDepth() > bar) out[at++] = listed[next++];
    for (let k = starts[p]; k < starts[p + 1]; k++) out[at++] = listed[k];
  }
  while (next < lateEnd) out[at++] = listed[next++];
  return out;
}
