// What the viewer's input and spin do to the yaw, pitch and zoom. Pure state,
// driven by the viewer's events and clock.

export const kPitchLimit = (60 * Math.PI) / 180;
export const kZoomMin = 0.5;
export const kZoomMax = 4;
export const kSpinPauseMs = 4000;
export const kTurnPerPixel = 0.01;
export const kWheelZoom = 0.0015;
export const kLongestStep = 0.1;

export interface ViewStart {
  yaw: number;
  pitch: number;
  zoom: number;
  spin: boolean;
  /** Radians per second. */
  spinSpeed: number;
}

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

export class ViewControl {
  yaw: number;
  pitch: number;
  zoom: number;
  spin: boolean;
  reducedMotion = false;
  dragging = false;
  private lastInput = -Infinity;
  private readonly start: ViewStart;

  constructor(start: ViewStart) {
    this.start = start;
    this.yaw = start.yaw;
    this.pitch = clamp(start.pitch, -kPitchLimit, kPitchLimit);
    this.zoom = clamp(start.zoom, kZoomMin, kZoomMax);
    this.spin = start.spin;
  }

  /** Any input pauses the spin for 4 seconds. */
  touched(now: number): void {
    this.lastInput = now;
  }

  drag(dx: number, dy: number, now: number): void {
    this.touched(now);
    this.yaw += dx * kTurnPerPixel;
    this.pitch = clamp(this.pitch + dy * kTurnPerPixel, -kPitchLimit, kPitchLimit);
  }

  zoomBy(factor: number, now: number): void {
    this.touched(now);
    this.zoom = clamp(this.zoom * factor, kZoomMin, kZoomMax);
  }

  wheel(deltaY: number, now: number): void {
    this.zoomBy(Math.exp(-deltaY * kWheelZoom), now);
  }

  /** Two pointers moved from one distance apart to another. */
  pinch(before: number, after: number, now: number): void {
    if (before > 0 && after > 0) this.zoomBy(after / before, now);
  }

  reset(now: number): void {
    this.touched(now);
    this.yaw = this.start.yaw;
    this.pitch = clamp(this.start.pitch, -kPitchLimit, kPitchLimit);
    this.zoom = clamp(this.start.zoom, kZoomMin, kZoomMax);
  }

  /** Whether the spin turns the model now. */
  spinning(now: number): boolean {
    return this.spin && !this.reducedMotion && !this.dragging && now - this.lastInput >= kSpinPauseMs;
  }

  /** Milliseconds until a paused spin starts again (0 when it turns now, Infinity when it never will). */
  spinWait(now: number): number {
    if (!this.spin || this.reducedMotion || this.dragging) return Infinity;
    return Math.max(0, this.lastInput + kSpinPauseMs - now);
  }

  /** Advances the spin by the elapsed seconds (at most 0.1); answers whether the yaw moved. */
  advance(elapsed: number, now: number): boolean {
    if (!this.spinning(now) || elapsed <= 0) return false;
    this.yaw += Math.min(elapsed, kLongestStep) * this.start.spinSpeed;
    return true;
  }
}
