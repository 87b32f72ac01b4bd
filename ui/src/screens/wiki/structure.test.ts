import { describe, expect, it } from "vitest";
import { readBlock, type Block } from "../content/blocks";
import { articleLayout, bodyParts, groupOf, randomPage, sectionId, showsContents, thumbnail, topBlocks, wikiGroups } from "./structure";
import { mainLayout, welcomeText } from "./mainLayout";
import { groupPicture } from "./pictures";

const page = (value: string) => ({ type: "page", value });
const button = (id: string, label: string, target: unknown, style?: string) => ({ id, type: "button", label, target, ...(style ? { style } : {}) });
const panel = (id: string, title: string, blocks: unknown[]) => ({ id, type: "panel", title, blocks });
const heading = (id: string, text: string) => ({ id, type: "heading", text });
const text = (id: string, body: string, color?: string) => ({ id, type: "text", text: body, ...(color ? { color } : {}) });
const image = (id: string, value: string) => ({ id, type: "image", source: { kind: "art", value }, alt: id });
const rows = (...columns: unknown[][]) => [{ id: "r", widths: columns.map(() => 1), columns: columns.map((blocks) => ({ blocks })) }];
const blocks = (...raw: unknown[]) => raw.map(readBlock).filter((b): b is Block => b !== null);

describe("wiki groups from the main page", () => {
  it("keeps only the buttons to wiki pages other than the main page", () => {
    const groups = wikiGroups(
      rows([panel("box", "Items", [button("a", "Items", page("wiki-items")), button("b", "Home", page("wiki")), button("c", "Site", { type: "url", value: "https://x.test" })])]),
    );
    expect(groups).toEqual([{ title: "Items", items: [{ slug: "wiki-items", label: "Items" }] }]);
  });

  it("reads every row and column, names an untitled box Pages and skips boxes without articles or with other blocks", () => {
    const main = [
      ...rows([panel("one", "", [image("pic", "a.png"), button("a", "Skills", page("wiki-skills"))])], [panel("text", "About", [text("t", "hi"), button("b", "Rimewood", page("wiki-rimewood"))])]),
      ...rows([panel("none", "Elsewhere", [button("c", "Store", { type: "screen", value: "store" }), button("d", "Rules", page("rules"))])], [panel("two", "Places", [button("e", "Saltmarsh", page("wiki-saltmarsh")), button("f", "Bad", page("wiki-Upper"))])]),
    ];
    expect(wikiGroups(main)).toEqual([
      { title: "Pages", items: [{ slug: "wiki-skills", label: "Skills" }] },
      { title: "Places", items: [{ slug: "wiki-saltmarsh", label: "Saltmarsh" }] },
    ]);
  });

  it("puts a page in the first group that lists it and picks a random page other than the current one", () => {
    const groups = [
      { title: "A", items: [{ slug: "wiki-a", label: "A" }, { slug: "wiki-b", label: "B" }] },
      { title: "B", items: [{ slug: "wiki-b", label: "B again" }, { slug: "wiki-c", label: "C" }] },
    ];
    expect(groupOf(groups, "wiki-b")?.title).toBe("A");
    expect(groupOf(groups, "wiki-x")).toBeNull();
    expect(randomPage(groups, "wiki-b", () => 0)).toBe("wiki-a");
    expect(randomPage(groups, "wiki-b", () => 0.999)).toBe("wiki-c");
    expect(randomPage([{ title: "A", items: [{ slug: "wiki-a", label: "A" }] }], "wiki-a")).toBeNull();
  });

  it.each([
    ["Your character", "/assets/icons/tab_778.png"],
    ["Around the WORLD", "/assets/icons/icon_676.png"],
    ["Bosses", "/assets/skills/skill_197.png"],
    ["Guides", "/assets/icons/tab_776.png"],
    ["What is this", "/assets/icons/tab_775.png"],
    ["Tokens", "/assets/icons/icon_5201.png"],
    ["Skills", "/assets/icons/tab_780.png"],
    // The first keyword of the list wins, wherever it stands in the title.
    ["New to the world", "/assets/icons/icon_676.png"],
  ])("the group %s has the picture %s", (title, picture) => {
    expect(groupPicture(title)).toBe(picture);
  });
});

describe("section ids", () => {
  it.each([
    ["training", "wk-training"],
    ["Boss fight #2!", "wk-Bossfight2"],
    ["a_b-c", "wk-a_b-c"],
    ["é/..", "wk-"],
  ])("%s becomes %s", (id, expected) => {
    expect(sectionId(id)).toBe(expected);
  });
});

describe("article layout", () => {
  const article = blocks(
    heading("title", "Ice Wyrm"),
    text("lead1", "The boss of the Rimewood.", "muted"),
    text("lead2", "Bring fire.", "muted"),
    text("body1", "It breathes frost."),
    panel("facts", " At a Glance ", [image("wyrm", "w.png"), text("rows", "Members: 5")]),
    panel("see", "Related", [button("r", "Rimewood", page("wiki-rimewood"))]),
    heading("fight", "The fight"),
    panel("drops", "Drops", [heading("rare", "Rare drops"), panel("inner", "Left out", [])]),
  );

  it("takes the infobox, navigation boxes, title and lead out of the body", () => {
    const layout = articleLayout(article);
    expect(layout.infobox?.id).toBe("facts");
    expect(layout.navBoxes.map((b) => b.id)).toEqual(["see"]);
    expect(layout.title).toBe("Ice Wyrm");
    expect(layout.lead.map((b) => b.id)).toEqual(["lead1", "lead2"]);
    expect(layout.body.map((b) => b.id)).toEqual(["body1", "fight", "drops"]);
    expect(layout.sections).toEqual([
      { id: "wk-fight", heading: "The fight" },
      { id: "wk-drops", heading: "Drops" },
      { id: "wk-rare", heading: "Rare drops" },
    ]);
  });

  it("has no title or lead when the body begins otherwise, and only the first infobox counts", () => {
    const layout = articleLayout(blocks(text("t", "Plain", "muted"), panel("a", "In short", []), panel("b", "infobox", [text("x", "y")])));
    expect(layout.title).toBeNull();
    expect(layout.lead).toEqual([]);
    expect(layout.infobox?.id).toBe("a");
    expect(layout.body.map((b) => b.id)).toEqual(["t", "b"]);
  });

  it("shows the table of contents from three sections on; the title heading is none of them", () => {
    const two = articleLayout(blocks(heading("t", "Title"), heading("a", "A"), panel("b", "B", []))).sections;
    const three = articleLayout(blocks(text("x", "Opening"), heading("a", "A"), panel("b", "B", []), heading("c", "C"))).sections;
    expect(showsContents(two)).toBe(false);
    expect(showsContents(three)).toBe(true);
  });

  it("finds the thumbnail in the infobox first, else among the top blocks and their children", () => {
    expect(thumbnail(article)?.id).toBe("wyrm");
    expect(thumbnail(blocks(panel("p", "Hi", [image("inner", "i.png")]), image("top", "t.png")))?.id).toBe("inner");
    expect(thumbnail(blocks(text("t", "x")))).toBeNull();
  });

  it("draws buttons that are not green, side by side, as one list of links", () => {
    const parts = bodyParts(blocks(button("a", "A", null, "stone"), button("b", "B", null, "stone"), button("g", "Go", null), button("c", "C", null, "stone")));
    expect(parts.map((p) => (p.kind === "links" ? p.buttons.map((b) => b.id).join("+") : p.block.id))).toEqual(["a+b", "g", "c"]);
  });

  it("reads the blocks of every column, skipping what it does not know", () => {
    expect(topBlocks([...rows([text("a", "A"), { type: "nope" }], [text("b", "B")]), "junk", { columns: "x" }]).map((b) => b.id)).toEqual(["a", "b"]);
  });
});

describe("main page", () => {
  it.each([
    ["Welcome to our guide", "Welcome to our guide"],
    ["welcome, traveller", "welcome, traveller"],
    ["Skills guide", "Welcome to the Skills guide!"],
    ["Welcomed", "Welcome to the Welcomed!"],
  ])("the heading %s is shown as %s", (heading, shown) => {
    expect(welcomeText(heading, "Vexmoor Wiki")).toBe(shown);
  });

  it("welcomes to the page title without a heading, and leaves the header's blocks and empty rows out", () => {
    expect(welcomeText(null, "Vexmoor Wiki")).toBe("Welcome to the Vexmoor Wiki!");
    const layout = mainLayout(
      [
        ...rows([heading("h", "Welcome home"), text("i1", "Intro", "muted"), text("i2", "More", "muted")]),
        ...rows([text("after", "Not muted")], [panel("p", "Places", [])]),
      ],
      "Wiki",
    );
    expect(layout.welcome).toBe("Welcome home");
    expect(layout.intro.map((b) => b.id)).toEqual(["i1", "i2"]);
    expect(layout.rows.map((r) => r.columns.map((c) => c.blocks.map((b) => b.id)))).toEqual([[["after"], ["p"]]]);
  });
});
