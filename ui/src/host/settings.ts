import type { Settings } from "../contract";

export const kDefaultSettings: Readonly<Settings> = Object.freeze({
  graphics: "hd",
  memoryMb: 2048,
  channel: "stable",
  closeOnPlay: false,
  look: "standard",
  downloadLimitKiB: 0,
  interfaceSize: 100,
});

/** Stored values win field by field; a stored value of the wrong kind does not. */
export function mergeSettings(stored: unknown): Settings {
  const merged: Settings = { ...kDefaultSettings };
  if (!stored || typeof stored !== "object" || Array.isArray(stored)) return merged;
  const record = stored as Record<string, unknown>;
  for (const key of Object.keys(kDefaultSettings) as (keyof Settings)[]) {
    const value = record[key];
    if (value !== undefined && value !== null && typeof value === typeof kDefaultSettings[key]) {
      (merged as unknown as Record<string, unknown>)[key] = value;
    }
  }
  return merged;
}

/** Settings stored as JSON text; unreadable text gives the defaults. */
export function settingsFromText(text: string | null): Settings {
  if (text === null) return mergeSettings(null);
  try {
    return mergeSettings(JSON.parse(text));
  } catch {
    return mergeSettings(null);
  }
}
