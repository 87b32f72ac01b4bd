import type { NativeHost } from "../contract";
import { findBridge, typedShell } from "./bridge";
import { realBrowserEnv } from "./browserEnv";
import { createBrowserHost } from "./browserHost";
import { createLauncherHost } from "./launcherHost";
import { mockFlagFromQuery } from "./mockFlag";

// The host lives on the page's global object rather than in a module
// variable, so that it is built once per page and never at import.
const kSlot = Symbol.for("vexmoor.native");

type Slot = { [kSlot]?: NativeHost };

export function initNative(scope: object = globalThis): NativeHost {
  const slot = scope as Slot;
  const existing = slot[kSlot];
  if (existing) return existing;
  const bridge = findBridge(scope);
  const host = bridge
    ? createLauncherHost(typedShell(bridge), mockFlagFromQuery(globalThis.location?.search ?? ""))
    : createBrowserHost(realBrowserEnv());
  slot[kSlot] = host;
  return host;
}

export function native(scope: object = globalThis): NativeHost {
  const host = (scope as Slot)[kSlot];
  if (!host) throw new Error("native() before initNative()");
  return host;
}
