// The interface size: the whole page drawn larger or smaller, in steps a player can
// walk with Ctrl + plus and Ctrl + minus.

export const kInterfaceSizes: readonly number[] = [90, 100, 110, 125, 150];
export const kDefaultInterfaceSize = 100;

/** The size the page is drawn at: a stored size it does not offer draws at 100 %. */
export function interfaceSizeOf(stored: number): number {
  return kInterfaceSizes.includes(stored) ? stored : kDefaultInterfaceSize;
}

export function interfaceSizeLabel(size: number): string {
  return `${size} %`;
}

export type SizeKey = "larger" | "smaller" | "reset";

/** The size after one of the keys, held at the smallest and the largest. */
export function nextInterfaceSize(stored: number, key: SizeKey): number {
  if (key === "reset") return kDefaultInterfaceSize;
  const at = kInterfaceSizes.indexOf(interfaceSizeOf(stored));
  const next = Math.min(kInterfaceSizes.length - 1, Math.max(0, at + (key === "larger" ? 1 : -1)));
  return kInterfaceSizes[next]!;
}

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  altKey: boolean;
  metaKey: boolean;
}

/**
 * Ctrl + plus (also "=", the unshifted face of that key), Ctrl + minus and Ctrl + 0, from
 * the main keys or the keypad, by the character the layout gives. Shift may be held (some
 * keyboards need it for "+"); Alt and the system key may not (Ctrl + Alt is AltGr on many
 * layouts). The keypad's 0 without Num Lock is Insert, and Ctrl + Insert copies.
 */
export function sizeKey(e: KeyPress): SizeKey | null {
  if (!e.ctrlKey || e.altKey || e.metaKey) return null;
  if (e.key === "+" || e.key === "=") return "larger";
  if (e.key === "-" || e.key === "_") return "smaller";
  if (e.key === "0") return "reset";
  return null;
}

/** Zoom on the root draws everything at once, layout included, in both web views. */
export function applyInterfaceSize(root: HTMLElement, stored: number): void {
  const size = interfaceSizeOf(stored);
  root.style.setProperty("zoom", size === kDefaultInterfaceSize ? "" : String(size / 100));
}
