// @vitest-environment happy-dom
import { act } from "preact/test-utils";
import { afterEach, describe, expect, it, vi } from "vitest";
import { componentHarness } from "../../testing/testCore";
import { until } from "../../testing/until";
import { MarketScreen } from "./MarketScreen";

const h = componentHarness();
afterEach(() => void vi.useRealTimers());

const offer = (item: string, kind: string, extra: Record<string, unknown> = {}) => ({
  obj: 1,
  item,
  price: 1_650_000,
  quantity: 12_000,
  seller: "<col=ff0000>[Mod]</col> Sedge",
  seller_online: true,
  listed_at: Date.now() - 90 * 60_000,
  kind,
  ...extra,
});
const kAll = "/launcher/trading-post/offers?kind=all";

const mount = () => h.mount(<MarketScreen />);
const text = h.text;
const shown = h.shown;
const offerHits = () => h.api.hits.filter((x) => x.path.startsWith("/launcher/trading-post/offers")).map((x) => x.path);
const search = () => h.root.querySelector("input[aria-label='Search the Trading Post']") as HTMLInputElement;
async function typeLetters(word: string) {
  for (let i = 1; i <= word.length; i++) {
    await act(async () => {
      search().value = word.slice(0, i);
      search().dispatchEvent(new Event("input", { bubbles: true }));
    });
  }
}
const click = async (label: string) => {
  const button = [...h.root.querySelectorAll("button")].find((b) => b.textContent === label) as HTMLButtonElement;
  await act(async () => button.click());
};

describe("Trading Post screen", () => {
  it("lists the open offers with their kind, quantity, short price, player and time listed", async () => {
    h.api.routes.set(`GET ${kAll}`, () => ({ json: { offers: [offer("Stormglass shard", "buy"), offer("Hex rune", "sell", { seller_online: false, price: 188 })] } }));
    h.api.routes.set("GET /launcher/trading-post/recent", () => ({ json: { trades: [] } }));
    await mount();
    await shown("Stormglass shard");
    const rows = [...h.root.querySelectorAll("tbody tr")].map((tr) => [...tr.querySelectorAll("td")].map((td) => td.textContent));
    expect(rows).toEqual([
      ["Stormglass shard", "Buying", "12,000", "1650K", "Sedge", "1h ago"],
      ["Hex rune", "Selling", "12,000", "188", "Sedge", "1h ago"],
    ]);
    expect(h.root.querySelector("tbody td.yellow")?.getAttribute("title")).toBe("1,650,000 coins");
    // The seller's state is named, not only coloured.
    expect([...h.root.querySelectorAll(".tp-dot")].map((d) => [d.className, d.getAttribute("role"), d.getAttribute("aria-label")])).toEqual([
      ["tp-dot online", "img", "Online"],
      ["tp-dot", "img", "Offline"],
    ]);
    expect(search().placeholder).toBe("item name");
    expect(text()).toContain(h.core.page.text("market.note"));
    await click("Recent trades");
    expect(text()).toContain("No trades yet.");
  });

  it("typing whip asks once with the search, and names it when nothing matches", async () => {
    h.api.routes.set(`GET ${kAll}`, () => ({ json: { offers: [offer("Hex rune", "sell")] } }));
    h.api.routes.set(`GET ${kAll}&q=whip`, () => ({ json: { offers: [] } }));
    h.api.routes.set(`GET ${kAll}&q=ash%20rune`, () => ({ json: {} }));
    h.api.routes.set("GET /launcher/trading-post/recent", () => ({ json: { trades: [] } }));
    await mount();
    await shown("Hex rune");
    await typeLetters("whip");
    await shown('No offers for "whip".');
    expect(offerHits()).toEqual([kAll, `${kAll}&q=whip`]);
    // Only spaces: every offer again, asked without the search.
    await typeLetters("  ");
    await shown("Hex rune");
    expect(offerHits().at(-1)).toBe(kAll);
    await typeLetters(" ash rune");
    await shown('No offers for " ash rune".');
  });

  it("shows a failure in place of the list until the offers load again", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"], shouldAdvanceTime: true });
    let trades: () => { status?: number; json: unknown } = () => ({ status: 500, json: { error: "The Trading Post is closed for counting." } });
    h.api.routes.set(`GET ${kAll}`, () => ({ json: { offers: [offer("Hex rune", "sell")] } }));
    h.api.routes.set(`GET ${kAll}&q=hex`, () => ({ json: { offers: [offer("Hex rune", "sell")] } }));
    h.api.routes.set("GET /launcher/trading-post/recent", () => trades());
    await mount();
    await shown("The Trading Post is closed for counting.");
    expect(h.root.querySelector("table")).toBeNull();
    trades = () => ({ json: { trades: [{ item: "Moorgold bar", quantity: 500, price: 310, seller: "Iskelda", buyer: "Sedge", traded_at: Date.now() - 5_000, side: "sell" }] } });
    // The trades come back on their 30-second refresh, but only offers clear the failure.
    await act(async () => void (await vi.advanceTimersByTimeAsync(30_000)));
    await until(() => h.api.hits.filter((x) => x.path === "/launcher/trading-post/recent").length === 2, "the second trades ask");
    await act(() => h.core.settled());
    expect(text()).toContain("closed for counting");
    await typeLetters("hex");
    await act(async () => void (await vi.advanceTimersByTimeAsync(250)));
    await shown("Hex rune");
    await click("Recent trades");
    const row = [...h.root.querySelectorAll("tbody td")].map((td) => td.textContent);
    expect(row).toEqual(["Moorgold bar", "500", "310", "Iskelda", "Sedge", "just now"]);
  });
});
