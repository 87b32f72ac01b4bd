import { describe, expect, it } from "vitest";
import { linkKind, parseWikiLine, parseWikiText, plainWords } from "./wikiText";

describe("wiki text", () => {
  it("splits paragraphs at blank lines and lists out of runs of marked lines, the rest keeping its breaks", () => {
    const parts = parseWikiText("First line\nsecond line\n- one\n* two\nafter\n  \t\nNext paragraph");
    expect(parts.map((p) => p.kind)).toEqual(["lines", "bullets", "lines", "lines"]);
    expect(parts[0]).toEqual({ kind: "lines", lines: [[{ kind: "text", text: "First line" }], [{ kind: "text", text: "second line" }]] });
    expect(parts[1]).toEqual({ kind: "bullets", items: [[{ kind: "text", text: "one" }], [{ kind: "text", text: "two" }]] });
  });

  it("reads bold, italic and game commands, and a marker without a space as text", () => {
    expect(parseWikiLine("Type **::vote** or *::home_2* now; ::Up and a::b")).toEqual([
      { kind: "text", text: "Type " },
      { kind: "bold", children: [{ kind: "code", text: "::vote" }] },
      { kind: "text", text: " or " },
      { kind: "italic", children: [{ kind: "code", text: "::home_2" }] },
      { kind: "text", text: " now; ::Up and a" },
      { kind: "code", text: "::b" },
    ]);
    expect(parseWikiText("*not a list*")[0]).toEqual({ kind: "lines", lines: [[{ kind: "italic", children: [{ kind: "text", text: "not a list" }] }]] });
  });

  it.each([
    ["[Docs](https://vexmoor.test/docs)", "web"],
    ["[Ice Wyrm](page:wiki-ice-wyrm)", "wiki"],
    ["[Wiki](page:wiki)", "wiki"],
    ["[Rules](page:rules)", "launcher"],
    ["[Store](screen:store)", "launcher"],
  ])("the link %s is a %s link", (line, kind) => {
    const [node] = parseWikiLine(line);
    expect(node?.kind === "link" && linkKind(node.action)).toBe(kind);
  });

  it("shows only the label of a link it will not follow", () => {
    expect(parseWikiLine("[Click](javascript:alert)")).toEqual([{ kind: "text", text: "Click" }]);
  });

  it("reduces a text to plain words for the search", () => {
    expect(plainWords("- **Level**: 72\n* see [the Rimewood](page:wiki-rimewood)\n\n  *cold*   and\twet")).toBe("Level: 72 see the Rimewood cold and wet");
  });
});
