import { describe, expect, it } from "vitest";
import { countdownView, dayMonth, dayMonthYear, parseMoment, shortDate, timeLeftClock, weekdayMoment } from "./time";

const at = Date.parse("2026-12-19T18:05:00Z");

describe("British dates", () => {
  it("write weekday, day, month and 24-hour time the British way", () => {
    expect(weekdayMoment(at, "UTC")).toBe("Sat 19 Dec, 18:05");
    expect(dayMonth(at, "UTC")).toBe("19 Dec");
    expect(dayMonthYear(at, "UTC")).toBe("19 December 2026");
    expect(weekdayMoment(Date.parse("2027-01-04T07:30:00Z"), "Europe/London")).toBe("Mon 4 Jan, 07:30");
  });

  it.each<[string, number | null]>([
    ["2026-12-19T18:05:00Z", at],
    ["2026-12-19 18:05Z", at],
    ["  2026-12-19T18:05:00.000Z ", at],
    ["next Tuesday", null],
    ["", null],
  ])("reads %j", (text, ms) => {
    expect(parseMoment(text)).toBe(ms);
  });

  it("shows a date it cannot read as it was written", () => {
    expect(shortDate("Frostfall eve", "UTC")).toBe("Frostfall eve");
    expect(shortDate("2026-03-01T12:00:00Z", "UTC")).toBe("1 Mar");
  });
});

describe("the countdown", () => {
  it.each<[number, string]>([
    [0, "00:00:00"],
    [999, "00:00:00"],
    [59_000, "00:00:59"],
    [3_600_000, "01:00:00"],
    [86_399_000, "23:59:59"],
    [86_400_000, "1d 00:00:00"],
    [(2 * 86_400 + 3 * 3600 + 4 * 60 + 5) * 1000 + 700, "2d 03:04:05"],
    [12 * 86_400_000, "12d 00:00:00"],
  ])("%d ms left read %s", (ms, clock) => {
    expect(timeLeftClock(ms)).toBe(clock);
  });

  it("shows the time left and the moment until it comes, then what the block says", () => {
    const until = "2026-12-19T18:05:00Z";
    expect(countdownView(until, "Over!", at - 90_061_000, "UTC")).toEqual({ kind: "left", clock: "1d 01:01:01", moment: "Sat 19 Dec, 18:05" });
    expect(countdownView(until, "Over!", at, "UTC")).toEqual({ kind: "done", text: "Over!" });
    expect(countdownView(until, "", at + 1, "UTC")).toEqual({ kind: "done", text: "Now!" });
    expect(countdownView("soon", "Over!", at, "UTC")).toEqual({ kind: "unreadable" });
  });
});
