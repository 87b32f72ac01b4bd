// @vitest-environment happy-dom
import { render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, describe, expect, it, vi } from "vitest";
import { screenFor } from "../../shell/routes";
import { PageContext, usePageState } from "../../shell/usePage";
import { componentHarness } from "../../testing/testCore";
import { until } from "../../testing/until";
import { WikiScreen } from "./WikiScreen";

const h = componentHarness();
afterEach(() => void vi.restoreAllMocks());

const link = (id: string, label: string, slug: string) => ({ id, type: "button", label, style: "stone", target: { type: "page", value: slug } });
const column = (...blocks: unknown[]) => ({ blocks });
const wikiPage = (slug: string, title: string, blocks: unknown[], publishedAt?: string) => ({
  slug,
  title,
  ...(publishedAt ? { published_at: publishedAt } : {}),
  content: { schema: 1, rows: [{ id: "r", widths: [1], columns: [column(...blocks)] }] },
});

const kMain = {
  slug: "wiki",
  title: "Vexmoor Wiki",
  published_at: "2026-03-01 10:00:00",
  content: {
    schema: 1,
    rows: [
      { id: "top", widths: [1], columns: [column({ id: "w", type: "heading", text: "Skills guide" }, { id: "i", type: "text", text: "All about the moor.", color: "muted" })] },
      {
        id: "groups",
        widths: [1, 1],
        columns: [
          column({ id: "places", type: "panel", title: "Places", blocks: [link("a", "Rimewood", "wiki-rimewood"), link("b", "Marsh", "wiki-marsh"), link("c", "Home", "wiki")] }),
          column({ id: "skills", type: "panel", title: "", blocks: [link("d", "Skills", "wiki-skills"), link("e", "Lost", "wiki-lost")] }),
        ],
      },
    ],
  },
};

const kRimewood = wikiPage(
  "wiki-rimewood",
  "The Rimewood",
  [
    { id: "title", type: "heading", text: "Rimewood" },
    { id: "lead", type: "text", text: "A frozen forest.", color: "muted" },
    { id: "box", type: "panel", title: "In short", blocks: [{ id: "t", type: "text", text: "- Members: 5\nA label much longer than twenty-four: x\nBoss: [Ice Wyrm](page:wiki-ice)" }] },
    { id: "trees", type: "heading", text: "Trees" },
    { id: "trees-text", type: "text", text: "Rimewood pines grow here. Type ::home to leave, see [Skills](page:wiki-skills) or the [store](screen:store) or [our site](https://vexmoor.test/)." },
    { id: "beasts", type: "panel", title: "Beasts", blocks: [{ id: "beasts-text", type: "text", text: "Wolves and owls." }] },
    { id: "dangers!", type: "heading", text: "Dangers" },
    { id: "countdown", type: "countdown", title: "Ends in", until: "2000-01-01T00:00:00Z", done: "Over." },
    { id: "see", type: "panel", title: "", blocks: [link("s1", "Marsh", "wiki-marsh"), link("s2", "Skills", "wiki-skills")] },
  ],
  "2026-03-01T23:30:00Z",
);
const kMarsh = wikiPage("wiki-marsh", "The Saltmarsh", [{ id: "h", type: "heading", text: "Marsh" }, { id: "x", type: "heading", text: "Eels" }, { id: "y", type: "heading", text: "Rimewood rafts" }]);
const kSkills = wikiPage("wiki-skills", "Skills", [{ id: "t", type: "text", text: "Train them all." }, { id: "training", type: "heading", text: "Training" }]);

function serve(pages: Record<string, unknown>[], failing: string[] = []) {
  for (const p of pages) h.api.routes.set(`GET /launcher/v2/pages/${p["slug"]}`, () => ({ json: p }));
  for (const slug of failing) h.api.routes.set(`GET /launcher/v2/pages/${slug}`, () => ({ status: 500, json: { error: "The wiki is resting." } }));
}

function Routed() {
  const screen = screenFor(usePageState().route);
  return <WikiScreen slug={screen.slug ?? "wiki"} section={screen.section} />;
}

async function open(route: string) {
  await act(async () => {
    h.core.page.go(route);
    render(
      <PageContext.Provider value={h.core.page}>
        <Routed />
      </PageContext.Provider>,
      h.root,
    );
  });
}

const $ = (selector: string) => h.root.querySelector(selector);
const all = (selector: string) => [...h.root.querySelectorAll(selector)];
const texts = (selector: string) => all(selector).map((e) => e.textContent);
const shown = async (what: string) => {
  await until(() => (h.root.textContent ?? "").includes(what), what);
  await act(() => h.core.settled());
};
const asked = (slug: string) => h.api.hits.filter((x) => x.path === `/launcher/v2/pages/${slug}`).length;
const click = (el: Element | null | undefined) => act(async () => (el as HTMLElement).click());
const byText = (selector: string, text: string) => all(selector).find((e) => e.textContent === text);

describe("wiki main page", () => {
  it("welcomes, counts the articles and groups, and draws each navigation box as a card", async () => {
    serve([kMain, kRimewood]);
    await open("/page/wiki");
    await shown("Welcome to the Skills guide!");
    expect($(".wk-welcome")?.textContent).toContain("All about the moor.");
    expect(texts(".wk-stats > div")).toEqual(["Number of articles: 4", "Number of groups: 2", "Last published: 1 March 2026"]);
    expect(texts(".wk-card-kicker")).toEqual(["3 articles", "2 articles"]);
    expect(texts(".wk-card-title")).toEqual(["Places"]);
    expect(all(".wk-card-top img").map((i) => i.getAttribute("src"))).toEqual(["/assets/icons/tab_780.png", "/assets/icons/tab_780.png"]);
    expect(texts(".wk-tab")).toEqual(["Main Page"]);
    expect($(".wk-footer")?.textContent).toBe("This page was last published on 1 March 2026. Written by the Vexmoor team.");
    // The side navigation: the groups with their pages (an untitled box is "Pages"), and the way back.
    expect(texts(".wk-portlet-title")).toEqual(["Navigation", "Places", "Pages", "Vexmoor"]);
    expect(texts(".wk-portlet .current")).toEqual(["Main page"]);
    expect(byText(".wk-portlet button", "Random page")).toBeDefined();
  });

  it("goes to a random article other than the current one, and back to the launcher", async () => {
    serve([kMain, kRimewood, kMarsh]);
    vi.spyOn(Math, "random").mockReturnValue(0.3);
    await open("/page/wiki-rimewood");
    await shown("Rimewood pines");
    await click(byText(".wk-portlet button", "Random page"));
    // The articles are Rimewood, Marsh, Skills, Lost; without the current one 0.3 picks the first.
    expect(h.core.page.store.get().route).toBe("/page/wiki-marsh");
    await click(byText(".wk-portlet a", "Back to the launcher"));
    expect(h.core.page.store.get().route).toBe("/home");
  });
});

describe("wiki article", () => {
  it("shows crumbs, the infobox rows, the lead, contents, sections and boxes", async () => {
    serve([kMain, kRimewood]);
    await open("/page/wiki-rimewood");
    await shown("Rimewood pines");
    expect($(".wk-crumbs")?.textContent).toBe("Main page › Places › Rimewood");
    expect($(".wk-title")?.textContent).toBe("Rimewood");
    expect($(".wk-from")?.textContent).toBe("From the Vexmoor Wiki");
    expect(texts(".wk-tab")).toEqual(["Article", "Main Page"]);
    expect($(".wk-infobox-title")?.textContent).toBe("Rimewood");
    expect($(".wk-infobox-caption")?.textContent).toBe("In short");
    expect($(".wk-keyword-picture")?.getAttribute("src")).toBe("/assets/icons/tab_780.png");
    expect(all(".wk-infobox-rows tr").map((r) => [...r.children].map((c) => c.textContent))).toEqual([
      ["Members", "5"],
      ["A label much longer than twenty-four: x"],
      ["Boss", "Ice Wyrm"],
    ]);
    expect($(".wk-lead")?.textContent).toBe("A frozen forest.");
    expect(all(".wk-h2").map((e) => [e.id, e.textContent])).toEqual([
      ["wk-trees", "Trees"],
      ["wk-beasts", "Beasts"],
      ["wk-dangers", "Dangers"],
    ]);
    expect(texts(".wk-toc li")).toEqual(["Trees", "Beasts", "Dangers"]);
    // Links: a command as code, a wiki link plainly, another screen with " ›", a web address with "↗".
    expect(texts(".wk-code")).toEqual(["::home"]);
    expect(all(".wk-content .wk-text a").map((a) => [a.textContent, a.getAttribute("title")])).toEqual([
      ["Skills", null],
      ["store ›", null],
      ["our site↗", "https://vexmoor.test/"],
    ]);
    // Blocks the wiki has no style for keep the launcher's look.
    expect($(".wk-launcher")?.textContent).toContain("Over.");
    expect(texts(".wk-navbox thead th")).toEqual(["See also", "Vexmoor Wiki"]);
    expect(all(".wk-navbox tbody td").map((td) => td.textContent)).toEqual(["Marsh • Skills", "Rimewood • Marsh", "Skills • Lost"]);
    expect($(".wk-footer")?.textContent).toBe("This page was last published on 1 March 2026. Written by the Vexmoor team.");
  });

  it("keeps the contents hidden on every article once hidden, and shows none below three sections", async () => {
    serve([kMain, kRimewood, kMarsh]);
    await open("/page/wiki-rimewood");
    await shown("Rimewood pines");
    expect($(".wk-toc-head")?.textContent).toBe("Contents [hide]");
    await click($(".wk-toc-toggle"));
    expect($(".wk-toc-head")?.textContent).toBe("Contents [show]");
    expect($(".wk-toc ol")).toBeNull();
    await open("/page/wiki-marsh");
    await shown("Rimewood rafts");
    // The Saltmarsh's first heading is its title: two sections are left, too few for contents.
    expect($(".wk-toc")).toBeNull();
    await open("/page/wiki-rimewood");
    await shown("Rimewood pines");
    expect($(".wk-toc-head")?.textContent).toBe("Contents [show]");
  });

  it("fetches each page once, however often it is asked, and scrolls to the route's section", async () => {
    serve([kMain, kRimewood, kSkills]);
    const scrolled: string[] = [];
    vi.spyOn(HTMLElement.prototype, "scrollIntoView").mockImplementation(function (this: HTMLElement) {
      scrolled.push(this.id);
    });
    await open("/page/wiki-skills/wk-training");
    await shown("Train them all.");
    expect(scrolled).toEqual(["wk-training"]);
    // A section named by its block id is found too.
    await open("/page/wiki-skills/training");
    await act(() => h.core.settled());
    expect(scrolled).toEqual(["wk-training", "wk-training"]);
    await open("/page/wiki-rimewood");
    await shown("Rimewood pines");
    await open("/page/wiki-skills");
    await act(() => h.core.settled());
    expect([asked("wiki"), asked("wiki-skills"), asked("wiki-rimewood")]).toEqual([1, 1, 1]);
  });

  it("says when a page is missing or did not load, and asks a failed one again", async () => {
    serve([kMain], ["wiki-broken"]);
    await open("/page/wiki-nothing");
    await shown("Page not found");
    expect($(".wk-missing")?.textContent).toBe("The Vexmoor Wiki does not have a page called “wiki-nothing” (yet).");
    await click(byText(".wk-article a", "Back to the main page"));
    expect(h.core.page.store.get().route).toBe("/page/wiki");
    await open("/page/wiki-broken");
    await shown("Page not loaded");
    expect($(".wk-missing")?.textContent).toBe("The wiki is resting.");
    await open("/page/wiki");
    await open("/page/wiki-broken");
    await act(() => h.core.settled());
    expect(asked("wiki-broken")).toBe(2);
  });
});

describe("wiki search", () => {
  const field = () => $(".wk-search-field") as HTMLInputElement;
  const type = async (text: string) => {
    await act(async () => {
      field().focus();
      field().dispatchEvent(new FocusEvent("focus"));
    });
    for (let i = 1; i <= text.length; i++) {
      await act(async () => {
        field().dispatchEvent(new KeyboardEvent("keydown", { key: text[i - 1], bubbles: true }));
        field().value = text.slice(0, i);
        field().dispatchEvent(new InputEvent("input", { bubbles: true }));
      });
    }
  };
  const key = (name: string) => act(async () => void field().dispatchEvent(new KeyboardEvent("keydown", { key: name, bubbles: true })));
  const suggestions = () => all(".wk-sugg").map((e) => e.textContent);

  it("builds the index on first use, leaving out a page that fails, and suggests pages and sections", async () => {
    serve([kMain, kRimewood, kMarsh, kSkills], ["wiki-lost"]);
    await open("/page/wiki");
    await shown("Welcome");
    expect(asked("wiki-marsh")).toBe(0);
    await type("rime");
    await until(() => suggestions().length > 0, "the suggestions");
    // A page by its title, then sections: by heading first, then by text with a snippet.
    expect(suggestions()).toEqual([
      "The Rimewood",
      "The Saltmarsh § Rimewood rafts",
      "The Rimewood § TreesRimewood pines grow here. Type ::home to leave, see Skills or…",
      "Search for pages containing rime",
    ]);
    expect([asked("wiki"), asked("wiki-rimewood"), asked("wiki-marsh"), asked("wiki-skills"), asked("wiki-lost")]).toEqual([1, 1, 1, 1, 1]);
    expect(texts(".wk-sugg mark")).toEqual(["Rime", "Rime", "Rime"]);

    // Down selects the first entry, Down again the section, Enter opens it.
    await key("ArrowDown");
    await key("ArrowDown");
    expect($(".wk-sugg.selected")?.textContent).toBe("The Saltmarsh § Rimewood rafts");
    await key("Enter");
    expect(h.core.page.store.get().route).toBe("/page/wiki-marsh/wk-y");
    expect(field().value).toBe("");
    expect($(".wk-suggestions")).toBeNull();
  });

  it("opens the full results with Enter, and Escape closes the list", async () => {
    serve([kMain, kRimewood, kMarsh, kSkills]);
    await open("/page/wiki-skills");
    await shown("Train them all.");
    await type("wolves");
    await until(() => suggestions().length > 0, "the suggestions");
    await key("Escape");
    expect($(".wk-suggestions")).toBeNull();
    await key("Enter");
    await shown("Search results");
    expect(texts(".wk-tab")).toEqual(["Search results", "Main Page"]);
    expect($(".wk-results-count")?.textContent).toBe("One page containing “wolves”.");
    expect(all(".wk-result").map((r) => r.textContent)).toEqual(["The Rimewood · Places§ BeastsWolves and owls."]);
    await click(byText(".wk-result a", "§ Beasts"));
    expect(h.core.page.store.get().route).toBe("/page/wiki-rimewood/wk-beasts");
    await shown("Rimewood pines");
    expect($(".wk-results-page")).toBeNull();
  });

  it("says Searching... while the wiki has no article to search", async () => {
    serve([{ ...kMain, content: { schema: 1, rows: [kMain.content.rows[0]] } }]);
    await open("/page/wiki");
    await shown("Welcome");
    await type("moor");
    expect(texts(".wk-suggestions li")).toEqual(["Searching..."]);
    expect(h.core.page.store.get().wiki.index).toBe("idle");
  });
});
