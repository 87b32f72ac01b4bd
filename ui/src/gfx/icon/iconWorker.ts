// The icon worker's main program: icons are drawn here, off the page's thread.
// Its tables (the palettes) live as long as the worker.
import type { GameModel } from "../model/modelFormat";
import { streamInflate } from "../png/decode";
import { streamDeflate } from "../png/encode";
import { iconPicture } from "./iconPicture";
import { IconTables } from "./tables";

export interface IconRequest {
  id: number;
  model: GameModel;
  crop: boolean;
}

export interface IconAnswer {
  id: number;
  png: Uint8Array | null;
  error?: string;
}

interface WorkerScope {
  onmessage: ((event: MessageEvent<IconRequest>) => void) | null;
  postMessage(message: IconAnswer, transfer: Transferable[]): void;
}

function serve(scope: WorkerScope): void {
  const tables = new IconTables();
  const codec = { inflate: streamInflate(), deflate: streamDeflate() ?? undefined };
  scope.onmessage = async ({ data }) => {
    try {
      const png = await iconPicture(data.model, data.crop, tables, codec);
      scope.postMessage({ id: data.id, png }, png ? [png.buffer] : []);
    } catch (error) {
      scope.postMessage({ id: data.id, png: null, error: error instanceof Error ? error.message : String(error) }, []);
    }
  };
}

serve(self as unknown as WorkerScope);
