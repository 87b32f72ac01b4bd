import type { MockFlag } from "../contract";

/** Reads the mock flag from a query string ("?mock", "?mock=auth", ...). */
export function mockFlagFromQuery(search: string): MockFlag {
  const query = new URLSearchParams(search);
  if (!query.has("mock")) return false;
  const value = query.get("mock") || "1";
  if (value === "auth") return "auth";
  return value === "1" || value === "true";
}

/** The launcher reports the query flag when set, else its own configuration. */
export function launcherMockFlag(queryFlag: MockFlag, configured: boolean): MockFlag {
  return queryFlag !== false ? queryFlag : configured;
}
