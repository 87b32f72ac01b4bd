// Draws icons in a worker when the page can start one, else on the page's
// own thread (each icon takes well under a millisecond).
import type { GameModel } from "../model/modelFormat";
import { streamInflate } from "../png/decode";
import { streamDeflate } from "../png/encode";
import { iconPicture } from "./iconPicture";
import type { IconAnswer, IconRequest } from "./iconWorker";
import { IconTables } from "./tables";

export interface IconRunner {
  /** PNG bytes of the page's icon of a model, or null when it has none. */
  draw(model: GameModel, crop: boolean): Promise<Uint8Array | null>;
  release(): void;
}

/** On the calling thread. */
export function inThreadRunner(): IconRunner {
  const tables = new IconTables();
  const codec = { inflate: streamInflate(), deflate: streamDeflate() ?? undefined };
  return {
    draw: (model, crop) => iconPicture(model, crop, tables, codec),
    release() {},
  };
}

function startWorker(): Worker | null {
  if (typeof Worker === "undefined") return null;
  try {
    return new Worker(new URL("./iconWorker.ts", import.meta.url), { type: "module" });
  } catch {
    return null;
  }
}

/** In a worker where one starts; a worker that fails hands its work, and all later work, to the page's thread. */
export function createIconRunner(): IconRunner {
  let worker = startWorker();
  let fallback: IconRunner | null = worker ? null : inThreadRunner();
  let nextId = 1;
  const pending = new Map<number, { model: GameModel; crop: boolean; resolve: (png: Uint8Array | null) => void; reject: (e: Error) => void }>();

  const giveUp = () => {
    worker?.terminate();
    worker = null;
    fallback ??= inThreadRunner();
    const waiting = [...pending.values()];
    pending.clear();
    for (const job of waiting) fallback.draw(job.model, job.crop).then(job.resolve, job.reject);
  };
  if (worker) {
    worker.onmessage = ({ data }: MessageEvent<IconAnswer>) => {
      const job = pending.get(data.id);
      if (!job) return;
      pending.delete(data.id);
      if (data.error !== undefined) job.reject(new Error(data.error));
      else job.resolve(data.png);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      giveUp();
    };
  }

  return {
    draw(model, crop) {
      if (!worker) return (fallback as IconRunner).draw(model, crop);
      const id = nextId++;
      return new Promise((resolve, reject) => {
        pending.set(id, { model, crop, resolve, reject });
        worker!.postMessage({ id, model, crop } satisfies IconRequest);
      });
    },
    release() {
      worker?.terminate();
      worker = null;
      for (const job of pending.values()) job.reject(new Error("Icons were released."));
      pending.clear();
    },
  };
}
