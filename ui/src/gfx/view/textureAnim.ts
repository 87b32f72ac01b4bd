// How an animated texture moves: an offset added to its u, v.

/** The (u, v) offset of a texture with animation [direction, speed] at a time in seconds. */
export function textureOffset(anim: readonly [number, number], seconds: number): [number, number] {
  const [direction, speed] = anim;
  if (direction < 1 || direction > 4 || speed === 0) return [0, 0];
  const t = (((seconds * speed * 50) / 128) % 1 + 1) % 1;
  switch (direction) {
    case 1: return [0, -t];
    case 2: return [t, 0];
    case 3: return [0, t];
    default: return [-t, 0];
  }
}

export function moves(anim: readonly [number, number]): boolean {
  return anim[0] >= 1 && anim[0] <= 4 && anim[1] !== 0;
}
