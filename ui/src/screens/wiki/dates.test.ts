import { describe, expect, it } from "vitest";
import { publishedDate } from "./dates";

describe("published dates", () => {
  it.each([
    // A space for the "T" and no zone: UTC, whatever the machine's zone.
    ["2026-03-01 10:00:00", "1 March 2026"],
    ["2026-03-01 23:30", "1 March 2026"],
    ["2026-03-01T00:15:00Z", "1 March 2026"],
    ["2026-03-01", "1 March 2026"],
    // A zone of its own is kept: late on the 1st in New York is the 2nd in UTC.
    ["2026-03-01T22:00:00-05:00", "2 March 2026"],
    ["2026-03-02T01:00:00+0200", "1 March 2026"],
    ["  2026-12-25T12:00:00.250Z ", "25 December 2026"],
  ])("%s reads as %s", (text, shown) => {
    expect(publishedDate(text)).toBe(shown);
  });

  it.each([[null], [""], ["yesterday"], ["2026-13-01"], ["1 March 2026"], ["2026-03-01 10:00:00 extra"]])("%s shows nothing", (text) => {
    expect(publishedDate(text)).toBeNull();
  });
});
