// Dates in British English and the countdown of a content page.

/** Milliseconds of a date and time text; "2026-12-14 18:00" is read as the same with a "T". Null when unreadable. */
export function parseMoment(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === "") return null;
  const iso = /^\d{4}-\d{2}-\d{2} \d{2}:\d{2}/.test(trimmed) ? trimmed.replace(" ", "T") : trimmed;
  const ms = Date.parse(iso);
  return Number.isFinite(ms) ? ms : null;
}

const format = (ms: number, options: Intl.DateTimeFormatOptions, timeZone?: string) =>
  new Intl.DateTimeFormat("en-GB", timeZone ? { ...options, timeZone } : options).format(ms);

/** "Sat 19 Dec, 18:05" */
export function weekdayMoment(ms: number, timeZone?: string): string {
  return format(ms, { weekday: "short", day: "numeric", month: "short", hour: "2-digit", minute: "2-digit" }, timeZone);
}

/** "19 Dec" */
export function dayMonth(ms: number, timeZone?: string): string {
  return format(ms, { day: "numeric", month: "short" }, timeZone);
}

/** "19 December 2026" */
export function dayMonthYear(ms: number, timeZone?: string): string {
  return format(ms, { day: "numeric", month: "long", year: "numeric" }, timeZone);
}

/** A date text as day and short month, or the text itself when it cannot be read. */
export function shortDate(text: string, timeZone?: string): string {
  const ms = parseMoment(text);
  return ms === null ? text : dayMonth(ms, timeZone);
}

const two = (n: number) => String(n).padStart(2, "0");

/** "1d 02:03:04" or "02:03:04": whole seconds left, days only when at least one. */
export function timeLeftClock(ms: number): string {
  const total = Math.max(0, Math.floor(ms / 1000));
  const days = Math.floor(total / 86_400);
  const clock = `${two(Math.floor(total / 3600) % 24)}:${two(Math.floor(total / 60) % 60)}:${two(total % 60)}`;
  return days > 0 ? `${days}d ${clock}` : clock;
}

export type CountdownView = { kind: "unreadable" } | { kind: "done"; text: string } | { kind: "left"; clock: string; moment: string };

export function countdownView(until: string, done: string, now: number, timeZone?: string): CountdownView {
  const at = parseMoment(until);
  if (at === null) return { kind: "unreadable" };
  if (now >= at) return { kind: "done", text: done !== "" ? done : "Now!" };
  return { kind: "left", clock: timeLeftClock(at - now), moment: weekdayMoment(at, timeZone) };
}
