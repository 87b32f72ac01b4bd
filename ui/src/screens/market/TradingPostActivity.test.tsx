// @vitest-environment happy-dom
import { render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, describe, expect, it, vi } from "vitest";
import { PageContext } from "../../shell/usePage";
import { componentHarness } from "../../testing/testCore";
import { until } from "../../testing/until";
import { TradingPostActivity } from "./TradingPostActivity";
import { TradingPostBlockTable } from "./TradingPostBlockTable";

const h = componentHarness();
afterEach(() => void vi.useRealTimers());

const trade = (i: number, extra: Record<string, unknown> = {}) => ({
  obj: 1000 + i,
  item: `Item ${i}`,
  quantity: 1,
  price: 1_650_000,
  seller: "Iskelda",
  buyer: "Sedge",
  traded_at: Date.now() - 5 * 60_000,
  side: i % 2 ? "sell" : "buy",
  ...extra,
});

async function mount(node: preact.ComponentChild) {
  await act(async () => {
    render(<PageContext.Provider value={h.core.page}>{node}</PageContext.Provider>, h.root);
  });
}
const text = h.text;
const shown = h.shown;
const recentHits = () => h.api.hits.filter((x) => x.path === "/launcher/trading-post/recent").length;

describe("Trading Post activity", () => {
  it("shows at most 8 trades with their sprite, price, time and traders", async () => {
    h.api.routes.set("GET /launcher/trading-post/recent", () => ({ json: { trades: Array.from({ length: 11 }, (_, i) => trade(i, i === 0 ? { quantity: 3 } : {})) } }));
    await mount(<TradingPostActivity />);
    expect(text()).toContain("Loading...");
    await shown("Item 7");
    const rows = [...h.root.querySelectorAll(".tp-row")];
    expect(rows).toHaveLength(8);
    const first = rows[0]!;
    expect(first.getAttribute("title")).toBe("Iskelda sold to Sedge");
    expect(first.querySelector(".tp-item")?.textContent).toBe("3 x Item 0");
    expect(first.querySelector(".tp-sprite")?.getAttribute("src")).toMatch(/\/launcher\/v2\/sprite\/1118\.png$/);
    expect(first.querySelector(".tp-sprite")?.getAttribute("title")).toBe("Buy offer filled");
    expect(rows[1]!.querySelector(".tp-sprite")?.getAttribute("title")).toBe("Sell offer filled");
    const price = first.querySelector(".tp-price")!;
    expect([price.textContent, price.getAttribute("title")]).toEqual(["1650K", "1,650,000 coins each"]);
    expect(first.querySelector(".tp-when")?.textContent).toBe("· 5m ago");
  });

  it.each([
    ["an empty market", () => ({ json: { trades: [] } }), "No trades yet."],
    ["an answer without trades", () => ({ json: {} }), "No trades yet."],
    ["a first load that fails", () => ({ status: 500, json: { error: "Down." } }), "The Trading Post is not reachable right now."],
  ])("with %s says so", async (_name, answer, line) => {
    h.api.routes.set("GET /launcher/trading-post/recent", answer);
    await mount(<TradingPostActivity />);
    await shown(line);
  });

  it("asks again every minute and keeps the trades when a later ask fails", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"], shouldAdvanceTime: true });
    let answer: () => { status?: number; json: unknown } = () => ({ json: { trades: [trade(1)] } });
    h.api.routes.set("GET /launcher/trading-post/recent", () => answer());
    await mount(<TradingPostActivity />);
    await shown("Item 1");
    answer = () => ({ json: { trades: [trade(2), trade(1)] } });
    await act(async () => void (await vi.advanceTimersByTimeAsync(59_000)));
    expect(recentHits()).toBe(1);
    await act(async () => void (await vi.advanceTimersByTimeAsync(1_000)));
    await shown("Item 2");
    expect(recentHits()).toBe(2);
    answer = () => ({ status: 502, json: { error: "Bad gateway." } });
    await act(async () => void (await vi.advanceTimersByTimeAsync(60_000)));
    await until(() => recentHits() === 3, "the third ask");
    await act(() => h.core.settled());
    expect(h.root.querySelectorAll(".tp-row")).toHaveLength(2);
    expect(text()).not.toContain("not reachable");
  });

  it("falls back from the wiki's picture to the page's icon", async () => {
    h.core.page.store.update({ ui: { ...h.core.page.store.get().ui, wikiUrl: "http://127.0.0.1:9/wiki" } });
    h.api.routes.set("GET /launcher/trading-post/recent", () => ({ json: { trades: [trade(1, { item: "Hex rune", obj: 563 })] } }));
    const asked: number[] = [];
    await mount(<TradingPostActivity pageIcon={async (obj) => (asked.push(obj), "blob:icon-563")} />);
    await shown("Hex rune");
    const img = () => h.root.querySelector(".item-pic img");
    await until(() => img() !== null, "the wiki picture");
    expect(img()?.getAttribute("src")).toBe("http://127.0.0.1:9/wiki/images/Hex_rune.png");
    await act(async () => void img()!.dispatchEvent(new Event("error")));
    await until(() => img()?.getAttribute("src") === "blob:icon-563", "the page's icon");
    expect(asked).toEqual([563]);
  });
});

describe("Trading Post block table", () => {
  it("lists offers with their kind, grouped quantities and short prices, at most count rows", async () => {
    h.api.routes.set("GET /launcher/trading-post/offers?kind=all", () => ({
      json: {
        offers: [
          { obj: 1, item: "Hex rune", price: 188, quantity: 12_000, seller: "Sedge", kind: "buy" },
          { obj: 2, item: "Stormglass shard", price: 14_200_000, quantity: 2, seller: "Iskelda", kind: "sell" },
          { obj: 3, item: "Moorgold bar", price: 310, quantity: 5, seller: "Iskelda", kind: "sell" },
        ],
      },
    }));
    await mount(<TradingPostBlockTable kind="offers" count={2} />);
    await shown("Stormglass shard");
    const rows = [...h.root.querySelectorAll("tbody tr")].map((tr) => [...tr.querySelectorAll("td")].map((td) => td.textContent));
    expect(rows).toEqual([
      ["Buying Hex rune", "12,000", "188"],
      ["Selling Stormglass shard", "2", "14M"],
    ]);
    expect(h.root.querySelector("tbody td.yellow")?.getAttribute("title")).toBe("188 coins");
    expect(text()).toContain("Open the Trading Post");
  });

  it.each([
    ["recent", "GET /launcher/trading-post/recent", { trades: [] }, 200, "No trades yet."],
    ["offers", "GET /launcher/trading-post/offers?kind=all", { offers: [] }, 200, "No open offers right now."],
    ["recent", "GET /launcher/trading-post/recent", { error: "The market is closed." }, 503, "The market is closed."],
  ])("%s: %s answering %j shows its line", async (kind, route, json, status, line) => {
    h.api.routes.set(route, () => ({ status, json }));
    await mount(<TradingPostBlockTable kind={kind} count={6} />);
    await shown(line);
  });
});
