// @vitest-environment happy-dom
import { render, type ComponentChildren } from "preact";
import { act } from "preact/test-utils";
import { afterEach, describe, expect, it, vi } from "vitest";
import { PageContext } from "../../shell/usePage";
import { called, componentHarness } from "../../testing/testCore";
import { until } from "../../testing/until";
import { ContentPageScreen } from "./ContentPageScreen";
import { ContentRows } from "./ContentRows";

const h = componentHarness();

async function mount(children: ComponentChildren) {
  await act(async () => {
    render(<PageContext.Provider value={h.core.page}>{children}</PageContext.Provider>, h.root);
  });
}

const oneColumn = (...blocks: unknown[]) => [{ id: "r", widths: [1], columns: [{ blocks }] }];
const texts = (selector: string) => [...h.root.querySelectorAll(selector)].map((e) => e.textContent);

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("the block renderer", () => {
  it("draws a row's first three columns with their shares", async () => {
    const columns = [1, 2, 3, 4, 5].map((n) => ({ blocks: [{ id: `t${n}`, type: "text", text: `column ${n}` }] }));
    await mount(<ContentRows rows={[{ id: "five", widths: [1, 2, 1, 1, 1], columns }]} />);
    expect(texts(".content-col")).toEqual(["column 1", "column 2", "column 3"]);
    expect((h.root.querySelectorAll(".content-col")[1] as HTMLElement).style.flex).toBe("2 1 0px");
  });

  it("skips what it does not know and leaves panels out of panels", async () => {
    await mount(
      <ContentRows
        rows={oneColumn(
          "not a block",
          { id: "x", type: "marquee", text: "old" },
          { id: "p", type: "panel", title: "Outer", blocks: [{ id: "in", type: "panel", title: "Inner", blocks: [] }, { id: "h", type: "heading", text: "Kept" }] },
          { id: "s", type: "spacer", height: 1000 },
          { id: "d", type: "divider" },
        )}
      />,
    );
    expect(texts(".blk-panel-title")).toEqual(["Outer"]);
    expect(texts(".blk-heading")).toEqual(["Kept"]);
    expect(h.root.textContent).not.toContain("old");
    expect((h.root.querySelector(".blk-spacer") as HTMLElement).style.height).toBe("200px");
    expect(h.root.querySelector("hr.blk-divider")).not.toBeNull();
  });

  it("never builds elements from server markup", async () => {
    await mount(<ContentRows rows={oneColumn({ id: "t", type: "text", text: 'Hi <img src=x onerror="boom()"> **<b>there</b>**' })} />);
    expect(h.root.querySelector("img")).toBeNull();
    expect(h.root.querySelector("b")).toBeNull();
    expect(h.root.querySelector("strong")?.textContent).toBe("<b>there</b>");
  });

  it("follows links: web addresses through the launcher, targets to routes, others not at all", async () => {
    h.core.answers["open_url"] = () => null;
    await mount(
      <ContentRows
        rows={oneColumn({
          id: "t",
          type: "text",
          text: "[Store](screen:store) [Site](https://vexmoor.test/) [Bad](javascript:alert(1)) [Cape](product:wardens-cloak)",
        })}
      />,
    );
    const links = [...h.root.querySelectorAll("a")];
    expect(links.map((a) => [a.textContent, a.getAttribute("href")])).toEqual([
      ["Store", "#/store"],
      ["Site", "https://vexmoor.test/"],
      ["Cape", "#/store/item/wardens-cloak"],
    ]);
    expect(h.root.textContent).toContain("Bad)");
    await act(async () => links[0]!.click());
    expect(h.core.page.store.get().route).toBe("/store");
    await act(async () => links[1]!.click());
    await until(() => called(h.core, "open_url").length === 1, "the address opened");
    expect(called(h.core, "open_url")[0]!.args).toEqual({ url: "https://vexmoor.test/" });
  });

  it("draws buttons as the block says, with a web address as the tooltip", async () => {
    await mount(
      <ContentRows
        rows={oneColumn(
          { id: "a", type: "button", label: "Discord", style: "stone", size: "large", full: true, target: { type: "url", value: "https://discord.test/x" } },
          { id: "b", type: "button", label: "Vote", target: { type: "screen", value: "vote" } },
        )}
      />,
    );
    const [discord, vote] = [...h.root.querySelectorAll("button")];
    expect(discord!.className).toContain("stone");
    expect(discord!.className).toContain("blk-btn-large");
    expect(discord!.getAttribute("title")).toBe("https://discord.test/x");
    expect(discord!.parentElement!.className).toContain("blk-button-full");
    expect(vote!.className).toContain("btn-green");
    expect(vote!.getAttribute("title")).toBeNull();
    await act(async () => vote!.click());
    expect(h.core.page.store.get().route).toBe("/vote");
  });

  it("drops a block that fails while drawn, logs it, and draws the rest", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    vi.spyOn(console, "error").mockImplementation(() => {});
    // A web view whose date formatting cannot name weekdays breaks only the countdown.
    const Real = Intl.DateTimeFormat;
    vi.spyOn(Intl, "DateTimeFormat").mockImplementation(function (locale?: string | string[], options?: Intl.DateTimeFormatOptions) {
      if (options?.weekday) throw new RangeError("no weekday names here");
      return new Real(locale, options);
    } as unknown as typeof Intl.DateTimeFormat);
    await mount(
      <ContentRows
        rows={oneColumn(
          { id: "before", type: "heading", text: "Before" },
          { id: "clock", type: "countdown", title: "Soon", until: new Date(Date.now() + 3_600_000).toISOString() },
          { id: "after", type: "heading", text: "After" },
        )}
      />,
    );
    expect(texts(".blk-heading")).toEqual(["Before", "After"]);
    expect(h.root.querySelector(".blk-countdown")).toBeNull();
    expect(warn).toHaveBeenCalledWith("page block left out:", expect.any(RangeError));
  });

  it("ticks the countdown every second and shows what comes after", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval", "Date"] });
    vi.setSystemTime(Date.parse("2026-12-14T12:00:00Z"));
    await mount(<ContentRows rows={oneColumn({ id: "c", type: "countdown", title: "Frostfall ends in", until: "2026-12-15T12:00:02Z", done: "Over!" })} />);
    expect(texts(".blk-countdown-clock")).toEqual(["1d 00:00:02"]);
    await act(async () => void vi.advanceTimersByTime(1000));
    expect(texts(".blk-countdown-clock")).toEqual(["1d 00:00:01"]);
    await act(async () => void vi.advanceTimersByTime(1000));
    expect(texts(".blk-countdown-clock")).toEqual(["1d 00:00:00"]);
    await act(async () => void vi.advanceTimersByTime(86_400_000));
    expect(texts(".blk-countdown-done")).toEqual(["Over!"]);
  });

  it("writes an unreadable moment as a dash", async () => {
    await mount(<ContentRows rows={oneColumn({ id: "c", type: "countdown", until: "after the thaw" })} />);
    expect(texts(".blk-countdown-clock")).toEqual(["—"]);
  });

  it("shows the world status in full, or in short without the player count", async () => {
    h.core.page.store.update({ server: { state: "online", players: 1284, rebootSeconds: -1 } });
    await mount(<ContentRows rows={oneColumn({ id: "a", type: "status", title: "World" }, { id: "b", type: "status", players: false })} />);
    expect(texts(".world-line")).toEqual(["1,284 players online"]);
    expect(h.root.querySelector(".blk-status-short")?.textContent).toBe("● World 1 online");
    expect(h.root.querySelector(".blk-status-short")?.className).toContain("green");
    await act(async () => h.core.page.store.update({ server: { state: "down", players: 0, rebootSeconds: -1 } }));
    expect(h.root.querySelector(".blk-status-short")?.textContent).toBe("● World 1 down");
    expect(h.root.querySelector(".blk-status-short")?.className).toContain("orange");
  });

  it("lists the home's news once it is loaded", async () => {
    const rows = oneColumn({ id: "n", type: "news", title: "News", count: 1 }, { id: "h", type: "home_news" });
    await mount(<ContentRows rows={rows} />);
    expect(texts(".blk-news p")).toEqual(["Loading...", "Loading..."]);
    await act(async () => h.core.page.store.update({ home: { event: null, sale: null, featured: [], featuredPacks: null, news: [] } }));
    expect(texts(".blk-news p")).toEqual(["No news yet.", "No news yet."]);
    expect(texts(".blk-title")).toEqual(["News", "Latest updates"]);
    const news = [1, 2, 3].map((n) => ({ key: String(n), title: `Story ${n}`, body: "", timestamp: "2026-12-0" + n + "T12:00:00Z", imageUrl: null, author: null }));
    await act(async () => h.core.page.store.update({ home: { event: null, sale: null, featured: [], featuredPacks: null, news } }));
    expect(texts(".news-row-title")).toEqual(["Story 1", "Story 1", "Story 2", "Story 3"]);
    await act(async () => (h.root.querySelectorAll(".news-row")[2] as HTMLElement).click());
    expect(h.core.page.store.get().route).toBe("/news/2");
  });
});

describe("the content page screen", () => {
  it("shows the page, and on the next visit its last answer at once", async () => {
    let answer = { status: 200, json: { slug: "rules", title: "Community rules", content: { schema: 1, rows: oneColumn({ id: "h", type: "heading", text: "Be kind" }) } } };
    h.api.routes.set("GET /launcher/v2/pages/rules", () => answer);
    await mount(<ContentPageScreen slug="rules" />);
    await until(() => h.root.querySelector(".blk-heading") !== null, "the page");
    expect(h.root.querySelector(".header-title")?.textContent).toBe("Community rules");

    await act(async () => render(null, h.root));
    answer = { status: 500, json: { error: "Down." } } as never;
    await mount(<ContentPageScreen slug="rules" />);
    // The old answer stands until the new one arrives.
    expect(texts(".blk-heading")).toEqual(["Be kind"]);
    await until(() => h.root.textContent?.includes("Down.") === true, "the failure");
    expect(h.root.querySelector(".header-title")?.textContent).toBe("Page");
  });

  it("says a missing page is not available and leads back home", async () => {
    await mount(<ContentPageScreen slug="nowhere" />);
    expect(h.root.textContent).toContain("Loading...");
    await until(() => h.root.textContent?.includes("This page is not available right now.") === true, "the missing page");
    expect(h.root.querySelector(".header-title")?.textContent).toBe("Page");
    const back = [...h.root.querySelectorAll("button")].find((b) => b.textContent === "Back to Home")!;
    await act(async () => back.click());
    expect(h.core.page.store.get().route).toBe("/home");
  });
});
