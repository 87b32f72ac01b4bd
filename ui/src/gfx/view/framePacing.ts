// When the viewer draws its next frame. What the player does (a drag, a zoom, a resize, a new
// model) is drawn at the next display frame; what moves by itself (the spin, moving textures)
// at a steadier, lower rate, which looks the same on a slow turn and costs a fraction on a
// software renderer.

/**
 * Milliseconds between frames that only the spin or moving textures ask for: 15 a second
 * turns a small figure smoothly, and each frame is read back from the software renderer.
 */
export const kMotionFrameMs = 1000 / 15;

export interface FrameNeeds {
  /** Something the player did, or the view's size or model, changed since the last frame. */
  dirty: boolean;
  /** The spin turns or textures move now. */
  moving: boolean;
  /** Milliseconds until a paused spin starts again (Infinity when nothing will move). */
  wakeIn: number;
}

/**
 * Milliseconds to wait before asking for the next display frame: 0 for at once, Infinity for
 * never (until something changes). `lastDraw` is when the last frame was drawn (0 for none).
 */
export function nextFrameWait(now: number, lastDraw: number, needs: FrameNeeds): number {
  if (needs.dirty) return 0;
  if (needs.moving) return lastDraw === 0 ? 0 : Math.max(0, lastDraw + kMotionFrameMs - now);
  return needs.wakeIn;
}
