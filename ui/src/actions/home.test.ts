// Loading the home record and content pages, on a launcher host whose API calls
// reach a real HTTP server on 127.0.0.1.
import { describe, expect, it } from "vitest";
import { kEmptyHome } from "../api/contentCalls";
import { pageHarness } from "../testing/testCore";
import { loadContentPage } from "./content";
import { loadHome } from "./home";

const h = pageHarness();

const home = () => h.core.page.store.get().home;
const asked = () => h.api.hits.map((h) => h.path);
const kNews = [
  { id: 12, title: "Frostfall", body: "Snow.", timestamp: "2026-12-13T18:00:00Z", image_url: "https://cdn.test/12.png", author: "Maren" },
  { id: 11, title: "Bows", body: "Rimewood.", timestamp: "2026-12-11T18:00:00Z" },
];

describe("the home record", () => {
  it("comes from the server's home when it has one", async () => {
    h.api.routes.set("GET /launcher/v2/home", () => ({
      json: {
        event: { title: "Frostfall", subtitle: "Hunt", news_id: 12, link_label: "Read the story" },
        sale: { text: "Sale", ends_at: "2026-12-20T00:00:00Z", link: "launcher://store" },
        featured: [{ tag: "Sale", product: { id: "dagger", title: "Dagger", price_tokens: 600 } }, { tag: "x" }, "junk"],
        news: kNews,
      },
    }));
    await loadHome(h.core.page);
    expect(asked()).toEqual(["/launcher/v2/home"]);
    expect(home()?.event).toEqual({ label: "", title: "Frostfall", subtitle: "Hunt", imageUrl: null, link: "launcher://news/12", linkLabel: "Read the story" });
    expect(home()?.sale).toEqual({ text: "Sale", endsAt: "2026-12-20T00:00:00Z", link: "launcher://store" });
    expect(home()?.featured.map((f) => [f.tag, f.product.id, f.product.priceTokens])).toEqual([["Sale", "dagger", 600]]);
    expect(home()?.featuredPacks).toBeNull();
    expect(home()?.news.map((n) => [n.key, n.imageUrl, n.author])).toEqual([
      ["12", "https://cdn.test/12.png", "Maren"],
      ["11", null, null],
    ]);
  });

  it("features token packs instead when the server says so, leaving out test packs", async () => {
    const pack = (id: number, tag: string | null) => ({ id, tokens: 500 * id, price_cents: 499 * id, tag });
    h.api.routes.set("GET /launcher/v2/home", () => ({
      json: {
        featured_source: "token_packs",
        featured_packs: { payments: true, packs: [pack(1, "test"), pack(2, "Best value"), pack(3, "Test "), pack(4, null), pack(5, "TEST"), pack(6, null), pack(7, null)] },
        featured: [{ product: { id: "dagger" } }],
      },
    }));
    await loadHome(h.core.page);
    expect(home()?.featuredPacks?.payments).toBe(true);
    expect(home()?.featuredPacks?.packs.map((p) => [p.id, p.tag, p.price])).toEqual([
      ["2", "Best value", "€9.98"],
      ["4", null, "€19.96"],
      ["6", null, "€29.94"],
    ]);
  });

  it.each<[string, Record<string, unknown>]>([
    ["another featured source", { featured_source: "products", featured_packs: { packs: [{ id: 1 }] } }],
    ["an empty pack list", { featured_source: "token_packs", featured_packs: { packs: [] } }],
    ["only test packs", { featured_source: "token_packs", featured_packs: { packs: [{ id: 1, tag: "test" }] } }],
  ])("features products with %s", async (_name, json) => {
    h.api.routes.set("GET /launcher/v2/home", () => ({ json }));
    await loadHome(h.core.page);
    expect(home()?.featuredPacks).toBeNull();
  });

  it.each<[string, { status: number; text?: string; json?: unknown }]>([
    ["404", { status: 404, json: { error: "Not found." } }],
    ["405", { status: 405, json: { error: "No." } }],
    ["400 that is not JSON", { status: 400, text: "Bad Request" }],
  ])("without the server's home (%s), is built from the news and the featured item", async (_name, answer) => {
    h.api.routes.set("GET /launcher/v2/home", () => answer);
    h.api.routes.set("GET /launcher/news", () => ({ json: { news: kNews } }));
    h.api.routes.set("GET /launcher/featured", () => ({ json: { featured: { id: 12, title: "Frostfall", image_url: "https://cdn.test/12.png" } } }));
    await loadHome(h.core.page);
    expect(asked().sort()).toEqual(["/launcher/featured", "/launcher/news", "/launcher/v2/home"]);
    expect(home()).toEqual({
      event: { label: "News", title: "Frostfall", subtitle: "Frostfall", imageUrl: "https://cdn.test/12.png", link: "launcher://news/12", linkLabel: "Read more" },
      sale: null,
      featured: [],
      featuredPacks: null,
      news: expect.arrayContaining([expect.objectContaining({ key: "12" })]),
    });
  });

  it("built from the news, a failure of either call counts as empty", async () => {
    h.api.routes.set("GET /launcher/news", () => ({ status: 500, json: { error: "Down." } }));
    h.api.routes.set("GET /launcher/featured", () => ({ json: { featured: { title: "Undated" } } }));
    await loadHome(h.core.page);
    expect(home()?.news).toEqual([]);
    expect(home()?.event?.link).toBe("launcher://news");

    h.api.routes.set("GET /launcher/news", () => ({ json: { news: kNews } }));
    h.api.routes.set("GET /launcher/featured", () => ({ status: 500, json: {} }));
    await loadHome(h.core.page);
    expect(home()?.event).toBeNull();
    expect(home()?.news).toHaveLength(2);
  });

  it("keeps the last home when a load fails, and is empty when none was loaded", async () => {
    h.api.routes.set("GET /launcher/v2/home", () => ({ status: 500, json: { error: "Busy." } }));
    await loadHome(h.core.page);
    expect(home()).toEqual(kEmptyHome);
    expect(asked()).toEqual(["/launcher/v2/home"]);

    h.api.routes.set("GET /launcher/v2/home", () => ({ json: { news: kNews } }));
    await loadHome(h.core.page);
    const loaded = home();
    expect(loaded?.news).toHaveLength(2);

    h.api.routes.set("GET /launcher/v2/home", () => ({ status: 502, text: "Bad Gateway" }));
    await loadHome(h.core.page);
    expect(home()).toBe(loaded);
  });
});

describe("content pages", () => {
  it("keeps each slug's last answer: the page, no such page, or the failure", async () => {
    h.api.routes.set("GET /launcher/v2/pages/rules", () => ({ json: { slug: "rules", title: "Rules", content: { schema: 1, rows: [{ id: "r" }] } } }));
    h.api.routes.set("GET /launcher/v2/pages/fair%20play", () => ({ status: 500, json: { error: "The page store is down." } }));
    await loadContentPage(h.core.page, "rules");
    await loadContentPage(h.core.page, "gone");
    await loadContentPage(h.core.page, "fair play");
    expect(h.core.page.store.get().pages).toEqual({
      rules: { page: { slug: "rules", title: "Rules", rows: [{ id: "r" }], publishedAt: null } },
      gone: { missing: true },
      "fair play": { failed: "The page store is down." },
    });
  });

  it("reads a page with no content as one without rows", async () => {
    h.api.routes.set("GET /launcher/v2/pages/empty", () => ({ json: { title: 7, content: "none" } }));
    expect(await loadContentPage(h.core.page, "empty")).toEqual({ page: { slug: "empty", title: "", rows: [], publishedAt: null } });
  });

  it("counts only a 404 as no page: a 405 is a failure", async () => {
    h.api.routes.set("GET /launcher/v2/pages/x", () => ({ status: 405, text: "Method Not Allowed" }));
    expect(await loadContentPage(h.core.page, "x")).toEqual({ failed: "The server returned 405." });
  });
});
