// The only module that touches the object the launcher window injects into
// the page before any script runs. Its presence means "launcher host".
import type { CommandName, Commands, EventName, Events } from "../contract";

export interface ShellBridge {
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  /** Resolves with the unsubscribe function once the shell confirmed. */
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
  /** Subscribes and answers the unsubscribe function at once. */
  subscribe?: (event: string, handler: (payload: unknown) => void) => () => void;
  window: {
    minimize(): unknown;
    toggleMaximize(): unknown;
    close(): unknown;
    startDragging(): unknown;
  };
  convertFileSrc(path: string): string;
}

export const kBridgeName = "__VEXMOOR__";

/** Marks the element that moves the window when pressed; the shell handles it. */
export const kDragRegion = "data-drag-region";

export function findBridge(scope: object = globalThis): ShellBridge | null {
  const candidate = (scope as Record<string, unknown>)[kBridgeName];
  return candidate && typeof candidate === "object" && typeof (candidate as ShellBridge).invoke === "function"
    ? (candidate as ShellBridge)
    : null;
}

/** Typed view of the bridge, checked against the contract. */
export interface Shell {
  call<C extends CommandName>(command: C, args: Commands[C]["args"]): Promise<Commands[C]["answer"]>;
  listen<E extends EventName>(event: E, handler: (payload: Events[E]) => void): () => void;
  window: ShellBridge["window"];
  fileAddress(path: string): string;
}

/** Command failures arrive as one sentence; keep it as the error's message. */
function asError(failure: unknown): Error {
  if (failure instanceof Error) return failure;
  if (typeof failure === "string") return new Error(failure);
  return new Error(String(failure));
}

export function typedShell(bridge: ShellBridge): Shell {
  const listenAny = (event: string, handler: (payload: unknown) => void): (() => void) => {
    if (typeof bridge.subscribe === "function") return bridge.subscribe(event, handler);
    // Unsubscribing before the shell confirmed drops the subscription as
    // soon as the confirmation arrives.
    let dropped = false;
    let stop: (() => void) | null = null;
    bridge
      .listen(event, (payload) => {
        if (!dropped) handler(payload);
      })
      .then((unlisten) => {
        if (dropped) unlisten();
        else stop = unlisten;
      })
      .catch(() => {});
    return () => {
      if (dropped) return;
      dropped = true;
      stop?.();
    };
  };
  return {
    async call(command, args) {
      try {
        return (await bridge.invoke(command, args as Record<string, unknown>)) as never;
      } catch (failure) {
        throw asError(failure);
      }
    },
    listen: (event, handler) => listenAny(event, handler as (payload: unknown) => void),
    window: bridge.window,
    fileAddress: (path) => bridge.convertFileSrc(path),
  };
}
