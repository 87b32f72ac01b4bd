import { describe, expect, it } from "vitest";
import type { HomeEvent } from "../../api/contentCalls";
import { productFromServer } from "../../api/storeCatalogue";
import { eventView, featuredCards, featuredColumns, saleChipText, timeLeftText, timeLeftUntil } from "./homeRules";

const kHour = 3_600_000;

describe("the featured event", () => {
  const event: HomeEvent = { label: "Event", title: "Frostfall", subtitle: "Hunt the Wyrm", imageUrl: "/art/f.png", link: "launcher://news/12", linkLabel: "" };

  it("without an event, the built-in one over the built-in picture", () => {
    expect(eventView(null)).toEqual({
      picture: "/assets/art/featured-zombies.png",
      alt: "Raids of the Undying key art",
      label: "New event:",
      subtitle: "Raids of the Undying — party up for the cursed shore",
      button: "Read more",
      link: null,
    });
  });

  it("with one, its picture from the server, its title in the description and its link", () => {
    expect(eventView(event, (p) => `http://game.test${p}`)).toEqual({
      picture: "http://game.test/art/f.png",
      alt: "Frostfall key art",
      label: "Event:",
      subtitle: "Hunt the Wyrm",
      button: "Read more",
      link: "launcher://news/12",
    });
  });

  it("leaves out an empty label, keeps its own link text, and without a link goes to the news", () => {
    const view = eventView({ ...event, label: "", imageUrl: null, link: "", linkLabel: "Join the hunt" });
    expect(view).toMatchObject({ label: "", picture: "/assets/art/featured-zombies.png", button: "Join the hunt", link: null });
  });
});

describe("time left of a sale or product", () => {
  it.each<[number, string | null]>([
    [-1, null],
    [0, null],
    [1, "last hour"],
    [kHour, "last hour"],
    [kHour + 1, "2 hours left"],
    [23 * kHour, "23 hours left"],
    [23 * kHour + 1, "1 days left"],
    [24 * kHour, "1 days left"],
    [24 * kHour + 1, "2 days left"],
    [5 * 24 * kHour + 6 * kHour, "6 days left"],
  ])("%d ms left: %s", (ms, text) => {
    expect(timeLeftText(ms)).toBe(text);
  });

  it("counts to a moment given as text or as milliseconds", () => {
    const now = Date.parse("2026-12-14T12:00:00Z");
    expect(timeLeftUntil("2026-12-14T17:30:00Z", now)).toBe("6 hours left");
    expect(timeLeftUntil(now + 3 * kHour, now)).toBe("3 hours left");
    expect(timeLeftUntil("whenever", now)).toBeNull();
    expect(timeLeftUntil(null, now)).toBeNull();
  });

  it("the sale chip adds the time left only while the sale runs", () => {
    const now = Date.parse("2026-12-14T12:00:00Z");
    expect(saleChipText({ text: "Frostfall sale", endsAt: "2026-12-16T12:00:00Z", link: "" }, now)).toBe("Frostfall sale · 2 days left");
    expect(saleChipText({ text: "Frostfall sale", endsAt: "2026-12-13T12:00:00Z", link: "" }, now)).toBe("Frostfall sale");
    expect(saleChipText({ text: "Frostfall sale", endsAt: null, link: "" }, now)).toBe("Frostfall sale");
  });
});

describe("featured products", () => {
  const product = (id: string, extra: Record<string, unknown> = {}) => productFromServer({ id, title: id, price_tokens: 100, ...extra });
  const store = [product("a"), product("b", { featured: true, ribbon: "Limited run" }), product("c"), product("d", { featured: true, tag: "Hot" })];

  it("are the home's own when it names any, with their tag, else the product's", () => {
    const cards = featuredCards([{ tag: "Sale", product: product("x") }, { tag: null, product: product("y", { new: true }) }], store, 4);
    expect(cards.map((c) => [c.product.id, c.tag])).toEqual([["x", "Sale"], ["y", "New"]]);
  });

  it("else the store's featured products with their tag or ribbon, at most `count`", () => {
    expect(featuredCards([], store, 4).map((c) => [c.product.id, c.tag])).toEqual([["b", "Limited run"], ["d", "Hot"]]);
    expect(featuredCards([], store, 1).map((c) => c.product.id)).toEqual(["b"]);
  });

  it("else every product, and nothing before the store has loaded", () => {
    expect(featuredCards([], [product("a"), product("c")], 4).map((c) => c.product.id)).toEqual(["a", "c"]);
    expect(featuredCards([], null, 4)).toEqual([]);
  });

  it.each([[0, 1], [1, 1], [3, 3], [4, 4], [8, 4]])("%d cards sit in %d columns", (cards, columns) => {
    expect(featuredColumns(cards)).toBe(columns);
  });
});
