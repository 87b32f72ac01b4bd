import { describe, expect, it } from "vitest";
import type { ContentPage } from "../../api/contentCalls";
import { fullResults, highlight, indexEntry, resultsCount, snippet, suggestions, type IndexEntry } from "./search";

const entry = (slug: string, title: string, sections: [string, string][] = [], intro = ""): IndexEntry => ({
  slug,
  title,
  group: "Guides",
  thumb: null,
  intro,
  sections: sections.map(([heading, text], i) => ({ id: `wk-s${i}`, heading, text })),
});

describe("suggestions", () => {
  const index = [
    entry("wiki-tasks", "Slayer tasks"),
    entry("wiki-skills", "Skills", [["Training", "Skill points come from tasks."]]),
    entry("wiki-sk", "Sk"),
    entry("wiki-askari", "Askari"),
    entry("wiki-x", "Boats", [["Skiffs", "Small boats."], ["Sails", "Sky blue cloth."], ["Risky skating", "Ice."]]),
  ];

  it("ranks pages by where the title holds the query, then by title", () => {
    expect(suggestions(index, "  SK ").pages.map((p) => [p.entry.title, p.score])).toEqual([
      ["Sk", 3],
      ["Skills", 2],
      ["Askari", 1],
      ["Slayer tasks", 1],
    ]);
  });

  it("ranks sections by heading before text, each with a snippet", () => {
    const sections = suggestions(index, "sk").sections;
    expect(sections.map((s) => [s.section.heading, s.score])).toEqual([
      ["Skiffs", 3],
      ["Risky skating", 2],
      ["Sails", 1],
      ["Training", 1],
    ]);
    expect(sections[2]!.snippet).toBe("Sky blue cloth.");
  });

  it("keeps at most six of each and nothing for an empty query", () => {
    const many = Array.from({ length: 9 }, (_, i) => entry(`wiki-${i}`, `Page ${i}`, [[`Part ${i}`, "text"]]));
    const found = suggestions(many, "p");
    expect(found.pages).toHaveLength(6);
    expect(found.sections).toHaveLength(6);
    expect(suggestions(many, "   ")).toEqual({ pages: [], sections: [] });
  });
});

describe("snippets", () => {
  const long = "The Rimewood lies north of Hollowmere where the pines grow tall and the snow never melts, and the Ice Wyrm sleeps under the frozen lake until the bell of Frostfall rings over the moor.";

  it("cuts 40 characters before the match and 60 after it at spaces, with … at each cut", () => {
    const s = snippet(long, "ice wyrm");
    expect(s).toBe("…tall and the snow never melts, and the Ice Wyrm sleeps under the frozen lake until the bell of Frostfall…");
    expect(s.length).toBeLessThanOrEqual(long.length);
  });

  it("starts at the beginning without a match or a cut at the start, and ends without … at the end", () => {
    expect(snippet("Short text about eels.", "eels")).toBe("Short text about eels.");
    expect(snippet(long, "dragons")).toBe("The Rimewood lies north of Hollowmere where the pines grow…");
  });

  it("never cuts into the match when the only spaces lie inside it", () => {
    const word = `${"x".repeat(50)}needle${"y".repeat(70)}`;
    expect(snippet(word, "needle")).toBe(`…${"x".repeat(40)}needle${"y".repeat(60)}…`);
  });

  it("marks every occurrence of the query, whatever its case", () => {
    expect(highlight("Ice and ICE", "ice")).toEqual([
      { text: "Ice", hit: true },
      { text: " and ", hit: false },
      { text: "ICE", hit: true },
    ]);
  });
});

describe("full results", () => {
  const index = [
    entry("wiki-a", "Frost", [], "nothing here"),
    entry("wiki-b", "Boats", [["Frost on sails", "x"], ["Hulls", "frost cracks"], ["Oars", "frost"], ["Ropes", "frost"]], "frost bites"),
    entry("wiki-c", "Fish", [["Eels", "frost"]]),
    entry("wiki-d", "Moss", [["Green", "soft"]]),
  ];

  it("lists pages matched by title first, then by the number of matching parts, with three matches each", () => {
    const results = fullResults(index, "frost");
    expect(results.map((r) => r.entry.slug)).toEqual(["wiki-a", "wiki-b", "wiki-c"]);
    expect(results[1]!.matches.map((m) => (m.kind === "intro" ? "intro" : m.section.heading))).toEqual(["intro", "Frost on sails", "Hulls"]);
  });

  it.each([
    [0, "No page containing “eel”."],
    [1, "One page containing “eel”."],
    [12, "12 pages containing “eel”."],
  ])("%i results read %s", (count, shown) => {
    expect(resultsCount(count, " eel ")).toBe(shown);
  });
});

describe("index entries", () => {
  const page = (slug: string, title: string, blocks: unknown[]): ContentPage => ({ slug, title, publishedAt: null, rows: [{ id: "r", columns: [{ blocks }] }] });
  const groups = [{ title: "Around the world", items: [{ slug: "wiki-rimewood", label: "Rimewood" }] }];

  it("walks the body into sections, the lead and infobox into the introduction", () => {
    const e = indexEntry(
      page("wiki-rimewood", "Rimewood", [
        { id: "h", type: "heading", text: "The Rimewood" },
        { id: "lead", type: "text", text: "A **cold** [forest](page:wiki-frostfall).", color: "muted" },
        { id: "box", type: "panel", title: "In short", blocks: [{ id: "p", type: "image", source: { kind: "sprite", value: "3301" } }, { id: "i", type: "text", text: "- Region: north" }] },
        { id: "t0", type: "text", text: "Before any section." },
        { id: "trees", type: "heading", text: "Trees" },
        { id: "t1", type: "text", text: "Pines\n\nand  firs" },
        { id: "pic", type: "image", source: { kind: "art", value: "x.png" }, alt: "A pine" },
        { id: "go", type: "button", label: "Chop one", target: { type: "screen", value: "store" } },
        { id: "p2", type: "panel", title: "Beasts", blocks: [{ id: "t2", type: "text", text: "Wolves" }, { id: "h3", type: "heading", text: "Wyrm" }, { id: "t3", type: "text", text: "Big" }] },
      ]),
      groups,
    );
    expect(e).toMatchObject({ slug: "wiki-rimewood", title: "Rimewood", group: "Around the world", intro: "A cold forest. Region: north Before any section." });
    expect(e.thumb?.id).toBe("p");
    expect(e.sections).toEqual([
      { id: "wk-trees", heading: "Trees", text: "Pines and firs A pine Chop one" },
      { id: "wk-p2", heading: "Beasts", text: "Wolves" },
      { id: "wk-h3", heading: "Wyrm", text: "Big" },
    ]);
  });

  it("calls the main page Main Page in the wiki's own group, and a page outside the groups the same", () => {
    expect(indexEntry(page("wiki", "Vexmoor Wiki", []), groups)).toMatchObject({ title: "Main Page", group: "Vexmoor Wiki" });
    expect(indexEntry(page("wiki-lost", "", [{ id: "h", type: "heading", text: "Lost" }]), groups)).toMatchObject({ title: "Lost", group: "Vexmoor Wiki" });
  });
});
