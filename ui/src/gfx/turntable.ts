// Turning pictures of items for the store where no picture exists: one
// hidden viewer serves every item, one at a time in the order asked.
import type { RenderSet } from "../contract";
import type { GameModel } from "./model/modelFormat";
import type { Viewer, ViewerOptions } from "./view/viewer";

export const kTurntableSize = 200;
export const kTurntableFrames = 100;
export const kTurntableBatch = 20;
/** Frame delay in the game's 20 ms units (40 ms). */
export const kTurntableDelay = 2;

export interface TurntableOptions {
  models: { model(kind: string, id: number | string): Promise<GameModel | null> };
  /** Loads the viewer's code (a dynamic import in the page). */
  loadViewer: () => Promise<{ createViewer(canvas: HTMLCanvasElement, options?: ViewerOptions): Viewer }>;
  createCanvas?: () => HTMLCanvasElement;
  /** Lets other work run (between batches of snapshots). */
  pause?: () => Promise<void>;
  toUrl?: (picture: Blob) => string;
  log?: (message: string) => void;
}

export class Turntable {
  private readonly options: TurntableOptions;
  private readonly known = new Map<number, Promise<RenderSet | null>>();
  private queue: Promise<unknown> = Promise.resolve();
  /** undefined until needed; null when this page cannot draw in 3D. */
  private viewer: Viewer | null | undefined;
  /** Items asked and not yet drawn: the viewer lives only while there are some. */
  private pending = 0;

  constructor(options: TurntableOptions) {
    this.options = options;
  }

  /** 100 frames of the item turning (delay 2 each), or null; remembered per item for the page's life. */
  frames(itemId: number): Promise<RenderSet | null> {
    let answer = this.known.get(itemId);
    if (!answer) {
      this.pending += 1;
      answer = this.queue.then(() => this.make(itemId)).finally(() => {
        this.pending -= 1;
        if (this.pending === 0) this.letGo();
      });
      this.queue = answer.catch(() => undefined);
      this.known.set(itemId, answer);
    }
    return answer;
  }

  release(): void {
    this.letGo();
    this.viewer = null;
  }

  /**
   * Once every asked item is drawn the hidden viewer goes, its WebGL context with it: the
   * context is the largest thing it holds, and nothing shows it. The next item makes another.
   */
  private letGo(): void {
    if (!this.viewer) return;
    const { canvas } = this.viewer;
    this.viewer.release();
    this.viewer = undefined;
    if (typeof canvas.getContext === "function") canvas.getContext("webgl")?.getExtension("WEBGL_lose_context")?.loseContext();
  }

  private async hiddenViewer(): Promise<Viewer | null> {
    if (this.viewer !== undefined) return this.viewer;
    try {
      const { createViewer } = await this.options.loadViewer();
      const canvas = this.options.createCanvas?.() ?? document.createElement("canvas");
      canvas.width = kTurntableSize;
      canvas.height = kTurntableSize;
      this.viewer = createViewer(canvas, { spin: false, interactive: false, pitch: 8, fill: 0.92 });
    } catch (error) {
      this.options.log?.(`3D model unavailable: ${error instanceof Error ? error.message : String(error)}`);
      this.viewer = null;
    }
    return this.viewer;
  }

  private async make(itemId: number): Promise<RenderSet | null> {
    try {
      const model = await this.options.models.model("item", itemId);
      if (!model || model.faceCount === 0) return null;
      const viewer = await this.hiddenViewer();
      if (!viewer) return null;
      await viewer.setModel(model);
      const pause = this.options.pause ?? (() => new Promise<void>((resolve) => setTimeout(resolve, 0)));
      const toUrl = this.options.toUrl ?? ((picture: Blob) => URL.createObjectURL(picture));
      const frames: string[] = [];
      for (let i = 0; i < kTurntableFrames; i++) {
        if (i > 0 && i % kTurntableBatch === 0) await pause();
        frames.push(toUrl(await viewer.snapshot(kTurntableSize, (i * 360) / kTurntableFrames)));
      }
      return { frames, delays: frames.map(() => kTurntableDelay) };
    } catch (error) {
      this.options.log?.(`3D model unavailable: ${error instanceof Error ? error.message : String(error)}`);
      return null;
    }
  }
}
