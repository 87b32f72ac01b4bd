import { describe, expect, it } from "vitest";
import { linkAction, parseFormatted, parseInline, type Inline } from "./formattedText";

// A compact picture of a line's marks: **bold**, {yellow}, <label -> action>.
function show(nodes: Inline[]): string {
  return nodes
    .map((n) => {
      switch (n.kind) {
        case "text":
          return n.text;
        case "bold":
          return `**${show(n.children)}**`;
        case "yellow":
          return `{${show(n.children)}}`;
        case "link":
          return `<${n.label} -> ${"open" in n.action ? n.action.open : `${n.action.target.type}:${n.action.target.value}`}>`;
      }
    })
    .join("");
}

describe("links in formatted text", () => {
  it.each<[string, string, string]>([
    ["a web address", "[Guide](https://vexmoor.test/guide?a=1&b=2#top)", "<Guide -> https://vexmoor.test/guide?a=1&b=2#top>"],
    ["a screen", "[Store](screen:store)", "<Store -> screen:store>"],
    ["a page", "[Rules](page:community-rules_2)", "<Rules -> page:community-rules_2>"],
    ["a product", "[Cape](product:wardens-cloak)", "<Cape -> product:wardens-cloak>"],
    ["javascript", "[Win](javascript:alert(1))", "Win)"],
    ["a data address", "[Pic](data:text/html,hi)", "Pic"],
    ["plain http", "[Old](http://vexmoor.test/)", "Old"],
    ["an https address in capitals", "[Old](HTTPS://vexmoor.test/)", "Old"],
    ["an address with a space", "[Go](https://vexmoor.test/a b)", "Go"],
    ["an address with a double quote", '[Go](https://vexmoor.test/"onclick=x)', "Go"],
    ["an address with a single quote", "[Go](https://vexmoor.test/'x)", "Go"],
    ["an address with angle brackets", "[Go](https://vexmoor.test/<script>)", "Go"],
    ["an address with a backslash", "[Go](https://vexmoor.test\\@evil.test/)", "Go"],
    ["a scheme alone", "[Go](https://)", "Go"],
    ["an upper-case screen", "[Go](screen:Store)", "Go"],
    ["a target of 61 letters", `[Go](page:${"a".repeat(61)})`, "Go"],
    ["a target of 60 letters", `[Go](page:${"a".repeat(60)})`, `<Go -> page:${"a".repeat(60)}>`],
    ["an unknown target kind", "[Go](wiki:skills)", "Go"],
    ["a target with a slash", "[Go](page:a/b)", "Go"],
    ["a label apart from its link", "[Go] (screen:store)", "[Go] (screen:store)"],
    ["brackets with no link", "[just brackets]", "[just brackets]"],
    ["a link among words", "See [the store](screen:store) now.", "See <the store -> screen:store> now."],
  ])("%s", (_name, line, want) => {
    expect(show(parseInline(line))).toBe(want);
  });

  it("only the two safe kinds act", () => {
    expect(linkAction("https://vexmoor.test/")).toEqual({ open: "https://vexmoor.test/" });
    expect(linkAction("screen:hiscores")).toEqual({ target: { type: "screen", value: "hiscores" } });
    expect(linkAction(" https://vexmoor.test/")).toBeNull();
    expect(linkAction("https://vexmoor.test/\u0000")).toBeNull();
  });
});

describe("bold and yellow", () => {
  it.each<[string, string, string]>([
    ["bold", "a **b** c", "a **b** c"],
    ["yellow", "a *b* c", "a {b} c"],
    ["yellow inside bold", "**a *b* c**", "**a {b} c**"],
    ["bold inside yellow", "*a **b** c*", "{a **b** c}"],
    ["an unclosed bold", "a **b c", "a **b c"],
    ["an unclosed yellow", "5 * 3 = 15", "5 * 3 = 15"],
    ["crossed marks keep the outer one", "**a *b** c*", "**a *b** c*"],
    ["a lone mark after a pair", "*a* b *c", "{a} b *c"],
    ["a link inside bold", "**see [it](screen:vote)**", "**see <it -> screen:vote>**"],
    ["marks inside a link label stay text", "[*x*](screen:vote)", "<*x* -> screen:vote>"],
  ])("%s", (_name, line, want) => {
    expect(show(parseInline(line))).toBe(want);
  });

  it("never makes more than text of markup-like characters", () => {
    const nodes = parseInline('<img src=x onerror="alert(1)"> & <b>hi</b>');
    expect(nodes).toEqual([{ kind: "text", text: '<img src=x onerror="alert(1)"> & <b>hi</b>' }]);
  });
});

describe("paragraphs and bullets", () => {
  const shape = (text: string) =>
    parseFormatted(text).map((p) => (p.kind === "bullets" ? { bullets: p.items.map(show) } : { lines: p.lines.map(show) }));

  it.each<[string, string, unknown[]]>([
    ["one paragraph with a line break", "one\ntwo", [{ lines: ["one", "two"] }]],
    ["Windows and old Mac line ends", "one\r\ntwo\r\rthree", [{ lines: ["one", "two"] }, { lines: ["three"] }]],
    ["three line ends make one gap", "one\n\n\ntwo", [{ lines: ["one"] }, { lines: ["two"] }]],
    ["a bullet list with both markers", "- one\n* **two**", [{ bullets: ["one", "**two**"] }]],
    ["a marker needs white space after it", "-one\n- two", [{ lines: ["-one", "- two"] }]],
    ["a list with a plain line is a paragraph", "- one\ntwo", [{ lines: ["- one", "two"] }]],
    ["a tab after the marker", "-\tone", [{ bullets: ["one"] }]],
    ["line ends at the ends are dropped", "\n\nhello\n\n", [{ lines: ["hello"] }]],
    ["empty text", "", []],
  ])("%s", (_name, text, want) => {
    expect(shape(text)).toEqual(want);
  });
});
