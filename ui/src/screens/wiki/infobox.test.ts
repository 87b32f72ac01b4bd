import { describe, expect, it } from "vitest";
import { readBlock, type PanelBlock } from "../content/blocks";
import { infoboxParts, infoRow, infoRows } from "./infobox";

describe("infobox rows", () => {
  it.each([
    ["Members: 5", { label: "Members", value: "5" }],
    ["Location: [Hollowmere](page:wiki-hollowmere)", { label: "Location", value: "[Hollowmere](page:wiki-hollowmere)" }],
    ["Time: 18:30", { label: "Time", value: "18:30" }],
    ["A label far longer than allowed: 5", { full: "A label far longer than allowed: 5" }],
    ["X: one letter is too short", { full: "X: one letter is too short" }],
    ["Members:5", { full: "Members:5" }],
    ["Members: ", { full: "Members: " }],
    ["Just a sentence.", { full: "Just a sentence." }],
  ])("%s", (line, row) => {
    expect(infoRow(line)).toEqual(row);
  });

  it("takes every line of every text, without list markers and blank lines", () => {
    expect(infoRows(["- Level: 72\r\n* Region: Rimewood\n\n  Frozen all year  ", "Members: 5"])).toEqual([
      { label: "Level", value: "72" },
      { label: "Region", value: "Rimewood" },
      { full: "Frozen all year" },
      { label: "Members", value: "5" },
    ]);
  });

  it("keeps the first picture for the top and the other blocks for under the rows", () => {
    const panel = readBlock({
      id: "box",
      type: "panel",
      title: "  ",
      blocks: [
        { id: "pic", type: "image", source: { kind: "art", value: "a.png" } },
        { id: "t", type: "text", text: "Level: 3" },
        { id: "pic2", type: "image", source: { kind: "art", value: "b.png" } },
        { id: "go", type: "button", label: "Go" },
      ],
    }) as PanelBlock;
    const parts = infoboxParts(panel);
    expect(parts.caption).toBe("In short");
    expect(parts.picture?.id).toBe("pic");
    expect(parts.rows).toEqual([{ label: "Level", value: "3" }]);
    expect(parts.others.map((b) => b.id)).toEqual(["pic2", "go"]);
  });
});
