// The date a wiki page was published, in British English. The server writes it as an
// ISO date and time, sometimes with a space for the "T" and often without a zone: such
// a time is UTC, so every player sees the same day.
import { dayMonthYear } from "../content/time";

const kIso = /^(\d{4}-\d{2}-\d{2})(?:T(\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?)(Z|[+-]\d{2}:?\d{2})?)?$/i;

/** Milliseconds of a `published_at` text, or null when it cannot be read. */
export function publishedMoment(text: string): number | null {
  const m = kIso.exec(text.trim().replace(" ", "T"));
  if (!m) return null;
  const [, date, time, zone] = m;
  const offset = zone === undefined ? "Z" : zone.replace(/^([+-]\d{2})(\d{2})$/, "$1:$2");
  const ms = Date.parse(time === undefined ? `${date}T00:00:00Z` : `${date}T${time}${offset}`);
  return Number.isFinite(ms) ? ms : null;
}

/** "1 March 2026", or null for a missing or unreadable date. */
export function publishedDate(text: string | null): string | null {
  const ms = text === null ? null : publishedMoment(text);
  return ms === null ? null : dayMonthYear(ms, "UTC");
}
