// @vitest-environment happy-dom
import { render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, describe, expect, it, vi } from "vitest";
import { homeFromAnswer } from "../../api/contentCalls";
import { currentStore } from "../../api/storeCatalogue";
import { PageContext } from "../../shell/usePage";
import { componentHarness } from "../../testing/testCore";
import { FeaturedProducts } from "./FeaturedProducts";

const h = componentHarness();
const now = Date.parse("2026-12-14T12:00:00Z");

afterEach(() => vi.useRealTimers());

async function mount(home: Record<string, unknown>, storeProducts: unknown[] = []) {
  h.core.page.store.update({ home: homeFromAnswer(home), store: currentStore({ products: storeProducts }) });
  await act(async () => {
    render(
      <PageContext.Provider value={h.core.page}>
        <FeaturedProducts />
      </PageContext.Provider>,
      h.root,
    );
  });
}

const product = (id: string, extra: Record<string, unknown> = {}) => ({ id, title: `The ${id}`, price_tokens: 100, ...extra });
const button = (text: string) => [...h.root.querySelectorAll("button")].find((b) => b.textContent === text) as HTMLButtonElement;
const titles = () => [...h.root.querySelectorAll(".pc-title")].map((t) => t.textContent);

describe("the home's featured products", () => {
  it("are the home's own, with their tags, under the sale chip that counts down to the sale's end", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(now);
    await mount(
      {
        sale: { text: "Frostfall sale", ends_at: "2026-12-14T17:30:00Z", link: "launcher://store/product/dagger" },
        featured: [{ tag: "Sale", product: product("dagger") }, { product: product("cloak", { ribbon: "Season 4" }) }],
      },
      [product("ignored", { featured: true })],
    );
    expect(h.root.querySelector("h2")?.textContent).toBe("Featured in the store");
    expect(titles()).toEqual(["The dagger", "The cloak"]);
    expect(h.root.querySelector(".home-cards")?.getAttribute("style")).toContain("--columns: 2");
    const chip = h.root.querySelector(".home-sale-chip") as HTMLButtonElement;
    expect(chip.textContent).toBe("Frostfall sale · 6 hours left");
    await act(async () => chip.click());
    expect(h.core.page.store.get().route).toBe("/store/item/dagger");
    await act(async () => button("View store").click());
    expect(h.core.page.store.get().route).toBe("/store");
  });

  it("are the store's featured ones when the home names none, and a sale without a link leads to the store", async () => {
    await mount({ sale: { text: "Winter sale", ends_at: "2020-01-01T00:00:00Z" } }, [product("a"), product("b", { featured: true }), product("c", { featured: true })]);
    expect(titles()).toEqual(["The b", "The c"]);
    expect(h.root.querySelector(".home-sale-chip")?.textContent).toBe("Winter sale");
    await act(async () => (h.root.querySelector(".home-sale-chip") as HTMLButtonElement).click());
    expect(h.core.page.store.get().route).toBe("/store");
  });

  it("tick only where an offer ends ahead, and hold still once it has ended", async () => {
    vi.useFakeTimers();
    vi.setSystemTime(now + 500);
    const endsAt = new Date(now + 3_000).toISOString();
    await mount({ featured: [{ product: product("lantern", { limited: true, stock_left: 12, available_until: endsAt }) }, { product: product("cloak") }] });
    const ends = () => h.root.querySelector(".pc-ends")?.textContent ?? null;
    expect(ends()).toBe("Ends in 00:00:02");
    // The lantern's slot alone keeps a clock: the cloak and the heading ask nothing of the page.
    expect(vi.getTimerCount()).toBe(1);
    await act(() => void vi.advanceTimersByTime(500));
    expect(ends()).toBe("Ends in 00:00:02");
    await act(() => void vi.advanceTimersByTime(1_000));
    expect(ends()).toBe("Ends in 00:00:01");
    await act(() => void vi.advanceTimersByTime(1_000));
    expect(ends()).toBeNull();
    expect(h.root.querySelector(".pc-corner")?.textContent).toBe("Ended");
    expect(h.root.querySelectorAll(".pp-greyed")).toHaveLength(1);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("give way to the featured token packs, with a link to all of them", async () => {
    const pack = (id: number, tag: string | null = null) => ({ id, tokens: 1000 * id, price_cents: 999 * id, tag });
    await mount({
      featured_source: "token_packs",
      featured_packs: { payments: true, packs: [pack(1, "Test"), pack(2), pack(3), pack(4), pack(5)] },
      featured: [{ product: product("dagger") }],
    });
    expect(titles()).toEqual([]);
    expect(h.root.querySelectorAll(".featured-pack")).toHaveLength(3);
    expect([...h.root.querySelectorAll(".pack-tokens")].map((t) => t.textContent)).toEqual(["2,000", "3,000", "4,000"]);
    await act(async () => button("All token packs").click());
    expect(h.core.page.store.get().route).toBe("/store/tokens");
  });
});
