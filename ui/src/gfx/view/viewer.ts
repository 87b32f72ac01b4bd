// The 3D viewer: one model on one canvas, drawn with WebGL in the game's
// colours and lighting, turned by the spin and by the player's input. The
// frame loop runs only while the canvas is on screen and the document is
// visible, and draws only when something changed (what moves by itself at a
// paced rate, see framePacing.ts).
import { loadTexels } from "../icon/texels";
import { buildMesh, type Mesh } from "../model/mesh";
import type { GameModel } from "../model/modelFormat";
import { streamInflate } from "../png/decode";
import { cameraPlanes, modelViewProjection } from "./camera";
import { nextFrameWait } from "./framePacing";
import { GlScene } from "./glScene";
import { viewerLight, type ViewerLight } from "./lighting";
import { kMaxTextureSlots } from "./shaders";
import { pngBlob, readFrame } from "./snapshot";
import { moves, textureOffset } from "./textureAnim";
import { kZoomMax, kZoomMin, ViewControl } from "./viewControl";
import { attachInput } from "./viewerInput";

export const kNoWebGl = "WebGL is not available";

export interface ViewerOptions {
  spin?: boolean;
  /** Radians per second. */
  spinSpeed?: number;
  /** Degrees. */
  yaw?: number;
  /** Degrees. */
  pitch?: number;
  zoom?: number;
  brightness?: number;
  interactive?: boolean;
  zoomable?: boolean;
  /** The share of the view the model fills. */
  fill?: number;
  maxPixelRatio?: number;
  /** Default: two-sided when the model is an item. */
  twoSided?: boolean;
  onContextLost?: () => void;
  /** Runs after the first frame with a model in it (a view fades its canvas in then). */
  onDrawn?: () => void;
}

export const kViewerDefaults = {
  spin: true,
  spinSpeed: 0.35,
  yaw: 0,
  pitch: 8,
  zoom: 1,
  brightness: 0.75,
  interactive: true,
  zoomable: true,
  fill: 0.9,
  maxPixelRatio: 2,
} as const;

export interface Viewer {
  readonly canvas: HTMLCanvasElement;
  /** Shows a model (null for none); resolves once its textures have loaded or failed. */
  setModel(model: GameModel | null): Promise<void>;
  /** A PNG picture of the model, size × size pixels, at a yaw in degrees. */
  snapshot(size: number, yawDegrees: number): Promise<Blob>;
  setZoom(zoom: number): void;
  setSpin(on: boolean): void;
  /** Stops drawing and deletes what it made in the graphics context; the canvas keeps the context. */
  release(): void;
}

const radians = (degrees: number) => (degrees * Math.PI) / 180;

/** Creates a viewer on a canvas; fails with "WebGL is not available" without graphics support. */
export function createViewer(canvas: HTMLCanvasElement, options: ViewerOptions = {}): Viewer {
  const o = { ...kViewerDefaults, ...options };
  const gl = canvas.getContext("webgl", { alpha: true, premultipliedAlpha: true, antialias: true, depth: true });
  if (!gl) throw new Error(kNoWebGl);
  const scene = new GlScene(gl);
  const win = canvas.ownerDocument.defaultView ?? window;
  const doc = canvas.ownerDocument;
  const now = () => win.performance.now();
  const control = new ViewControl({ yaw: radians(o.yaw), pitch: radians(o.pitch), zoom: o.zoom, spin: o.spin, spinSpeed: o.spinSpeed });

  let mesh: Mesh | null = null;
  let model: GameModel | null = null;
  let light: ViewerLight | null = null;
  let generation = 0;
  let animated = false;
  let drawnOnce = false;
  let dirty = true;
  let stopped = false;
  let onScreen = true;
  let frameRequest = 0;
  let wakeTimer: ReturnType<typeof setTimeout> | null = null;
  let lastFrame = 0;
  const clock0 = now();
  const cleanups: Array<() => void> = [];

  const render = (width: number, height: number, yaw: number) => {
    const offsets = new Float32Array(2 * kMaxTextureSlots);
    const opaque = new Float32Array(kMaxTextureSlots);
    const seconds = control.reducedMotion ? 0 : (now() - clock0) / 1000;
    model?.textures?.forEach((texture, n) => {
      const [du, dv] = textureOffset(texture.anim, seconds);
      offsets[2 * n] = du;
      offsets[2 * n + 1] = dv;
      opaque[n] = texture.opaque ? 1 : 0;
    });
    const frame = mesh?.frame ?? { centre: [0, 0, 0] as [number, number, number], halfHeight: 1, halfWidth: 1, radius: Math.SQRT2 };
    const aspect = width / Math.max(1, height);
    const planes = cameraPlanes(frame, o.fill, aspect, control.zoom);
    scene.draw(width, height, {
      matrix: modelViewProjection(frame, yaw, control.pitch, aspect, planes),
      light: light ?? viewerLight({ ambient: 64, contrast: 850, x: -30, y: -50, z: -30 }, 0, 0),
      brightness: o.brightness,
      twoSided: o.twoSided ?? model?.kind === "item",
      offsets,
      opaque,
    });
  };

  const resize = () => {
    const ratio = Math.min(win.devicePixelRatio || 1, o.maxPixelRatio);
    const width = Math.round(canvas.clientWidth * ratio);
    const height = Math.round(canvas.clientHeight * ratio);
    // A canvas outside the layout keeps the size it was given.
    if (width > 0 && height > 0 && (canvas.width !== width || canvas.height !== height)) {
      canvas.width = width;
      canvas.height = height;
    }
  };

  const drawNow = () => {
    resize();
    render(canvas.width, canvas.height, control.yaw);
    dirty = false;
    if (mesh && mesh.cornerCount > 0 && !drawnOnce) {
      drawnOnce = true;
      o.onDrawn?.();
    }
  };

  const visible = () => onScreen && doc.visibilityState !== "hidden";
  // A player who asked for less motion gets still textures as well as no spin.
  const moving = () => animated && scene.texturesReady && !control.reducedMotion;

  function schedule(): void {
    if (stopped || frameRequest) return;
    if (wakeTimer !== null) {
      clearTimeout(wakeTimer);
      wakeTimer = null;
    }
    if (!visible()) {
      lastFrame = 0;
      return;
    }
    const t = now();
    const going = control.spinning(t) || moving();
    if (!going) lastFrame = 0;
    const wait = nextFrameWait(t, lastFrame, { dirty, moving: going, wakeIn: control.spinWait(t) });
    if (wait === 0) frameRequest = win.requestAnimationFrame(frame);
    else if (Number.isFinite(wait)) wakeTimer = setTimeout(schedule, going ? wait : wait + 1);
  }

  function frame(): void {
    frameRequest = 0;
    if (stopped) return;
    const t = now();
    const elapsed = lastFrame ? (t - lastFrame) / 1000 : 0;
    lastFrame = t;
    if (control.advance(elapsed, t)) dirty = true;
    if (moving()) dirty = true;
    if (dirty) drawNow();
    schedule();
  }

  const changed = () => {
    dirty = true;
    schedule();
  };

  // Where the page runs.
  if (typeof IntersectionObserver !== "undefined") {
    const seen = new IntersectionObserver((entries) => {
      onScreen = entries[entries.length - 1].isIntersecting;
      schedule();
    });
    seen.observe(canvas);
    cleanups.push(() => seen.disconnect());
  }
  if (typeof ResizeObserver !== "undefined") {
    const sized = new ResizeObserver(changed);
    sized.observe(canvas);
    cleanups.push(() => sized.disconnect());
  }
  doc.addEventListener("visibilitychange", schedule);
  cleanups.push(() => doc.removeEventListener("visibilitychange", schedule));
  const motion = win.matchMedia?.("(prefers-reduced-motion: reduce)");
  if (motion) {
    control.reducedMotion = motion.matches;
    const onMotion = () => {
      control.reducedMotion = motion.matches;
      schedule();
    };
    motion.addEventListener("change", onMotion);
    cleanups.push(() => motion.removeEventListener("change", onMotion));
  }
  if (o.interactive) cleanups.push(attachInput(canvas, control, { zoomable: o.zoomable, now, changed }));
  const lost = () => {
    stop();
    o.onContextLost?.();
  };
  canvas.addEventListener("webglcontextlost", lost);
  cleanups.push(() => canvas.removeEventListener("webglcontextlost", lost));

  function stop(): void {
    stopped = true;
    generation++;
    if (frameRequest) win.cancelAnimationFrame(frameRequest);
    frameRequest = 0;
    if (wakeTimer !== null) clearTimeout(wakeTimer);
    wakeTimer = null;
  }

  return {
    canvas,
    async setModel(next) {
      if (stopped) return;
      const mine = ++generation;
      model = next;
      mesh = next ? buildMesh(next) : null;
      light = next ? viewerLight(next.lighting, radians(o.yaw), radians(o.pitch)) : null;
      animated = Boolean(next?.textures?.some((t) => moves(t.anim)));
      drawnOnce = false;
      scene.setMesh(mesh);
      changed();
      if (!next?.textures || !mesh?.usesTextures) return;
      const texels = await loadTexels(next.textures, streamInflate());
      // A newer model, or the end of the viewer, cancels this one's textures.
      if (mine !== generation || stopped) return;
      scene.setTextures(texels);
      changed();
    },
    async snapshot(size, yawDegrees) {
      if (stopped) throw new Error("the 3D view has stopped");
      const [width, height] = [canvas.width, canvas.height];
      canvas.width = size;
      canvas.height = size;
      render(size, size, radians(yawDegrees));
      const image = readFrame(gl, size, size);
      canvas.width = width;
      canvas.height = height;
      changed();
      return pngBlob(image);
    },
    setZoom(zoom) {
      control.zoom = Math.min(kZoomMax, Math.max(kZoomMin, zoom));
      changed();
    },
    setSpin(on) {
      control.spin = on;
      changed();
    },
    release() {
      if (stopped && cleanups.length === 0) return;
      stop();
      for (const cleanup of cleanups.splice(0)) cleanup();
      // The context stays with the canvas for its next viewer (the page's views hand their
      // canvases on); only this viewer's program, buffer and texture go.
      if (!gl.isContextLost()) scene.release();
    },
  };
}
