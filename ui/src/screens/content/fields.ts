// How a block's fields are read: server content is never trusted for its types.
// A number is rounded and kept in its range, and anything but a number takes the
// default; a text that is not text is empty.
import type { Target } from "../../shell/routes";

export type Json = Record<string, unknown>;

export type Colour = "orange" | "yellow" | "muted" | "white";
export type Align = "center" | "left";

export function asRecord(v: unknown): Json | null {
  return v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Json) : null;
}

export function numberField(v: unknown, min: number, max: number, fallback: number): number {
  if (typeof v !== "number" || !Number.isFinite(v)) return fallback;
  return Math.min(max, Math.max(min, Math.round(v)));
}

/** A number field without a default: null when missing or not a number. */
export function optionalNumber(v: unknown, min: number, max: number): number | null {
  return typeof v === "number" && Number.isFinite(v) ? numberField(v, min, max, min) : null;
}

export function textField(v: unknown): string {
  return typeof v === "string" ? v : "";
}

const kColours: readonly Colour[] = ["orange", "yellow", "muted", "white"];

export function colourField(v: unknown, fallback: Colour): Colour {
  return kColours.find((c) => c === v) ?? fallback;
}

export function alignField(v: unknown): Align {
  return v === "center" ? "center" : "left";
}

/** A navigation target {type, value}; null unless both are text. */
export function targetField(v: unknown): Target | null {
  const r = asRecord(v);
  if (!r || typeof r["type"] !== "string" || typeof r["value"] !== "string") return null;
  return { type: r["type"], value: r["value"] };
}

/** A list of ids as text (numbers written in decimal); anything else is left out. */
export function idsField(v: unknown): string[] {
  if (!Array.isArray(v)) return [];
  return v.flatMap((id) => (typeof id === "string" ? [id] : typeof id === "number" && Number.isFinite(id) ? [String(id)] : []));
}
