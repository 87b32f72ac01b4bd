// The only module that touches the object the launcher window injects into
// the page before any script runs. Its presence means "launcher host".
import type { CommandName, Commands, EventName, Events } from "../contract";

export interface ShellBridge {
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
  window: {
    minimize(): void;
    toggleMaximize(): void;
    close(): void;
    startDragging(): void;
  };
  fileAddress(path: string): string;
}

export const kBridgeName = "__VEXMOOR_BRIDGE__";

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
  return {
    async call(command, args) {
      try {
        return (await bridge.invoke(command, args as Record<string, unknown>)) as never;
      } catch (failure) {
        throw asError(failure);
      }
    },
    listen(event, handler) {
      // Unsubscribing before the shell confirmed the subscription drops it
      // as soon as the confirmation arrives.
      let dropped = false;
      let unlisten: (() => void) | null = null;
      bridge
        .listen(event, (payload) => handler(payload as never))
        .then((stop) => {
          if (dropped) stop();
          else unlisten = stop;
        })
        .catch(() => {});
      return () => {
        if (dropped) return;
        dropped = true;
        unlisten?.();
      };
    },
    window: bridge.window,
    fileAddress: (path) => bridge.fileAddress(path),
  };
}
