/** The web client address with the player's look, resolved against the page. */
export function webClientAddress(configured: string, pageAddress: string, look: string): string {
  const url = new URL(configured, pageAddress);
  url.searchParams.set("look", look);
  url.searchParams.set("from", "launcher");
  return url.toString();
}

interface VisitHook {
  exchangeExtras?: () => unknown;
}

/** Fields the hosting web site adds to sign-in bodies, if it defines a hook. */
export function visitExtras(): Record<string, unknown> {
  const hook = (globalThis as { vexmoorVisit?: VisitHook }).vexmoorVisit;
  if (!hook || typeof hook.exchangeExtras !== "function") return {};
  try {
    const extras = hook.exchangeExtras();
    return extras && typeof extras === "object" ? { ...(extras as Record<string, unknown>) } : {};
  } catch {
    return {};
  }
}

export function desktopOnly(action: string): Error {
  return new Error(`${action} needs the Vexmoor launcher app.`);
}
