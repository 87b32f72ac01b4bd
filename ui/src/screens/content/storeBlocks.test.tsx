// @vitest-environment happy-dom
// The blocks that load what other screens show: token packs and 3D models.
import { render } from "preact";
import { act } from "preact/test-utils";
import { describe, expect, it } from "vitest";
import { PageContext } from "../../shell/usePage";
import { componentHarness } from "../../testing/testCore";
import { until } from "../../testing/until";
import { ContentRows } from "./ContentRows";
import { readBlock } from "./blocks";
import { modelLabel } from "./ModelBlockView";

const h = componentHarness();

async function mountBlocks(...blocks: unknown[]) {
  await act(async () => {
    render(
      <PageContext.Provider value={h.core.page}>
        <ContentRows rows={[{ id: "r", columns: [{ blocks }] }]} />
      </PageContext.Provider>,
      h.root,
    );
  });
}

const product = (id: string, extra: Record<string, unknown> = {}) => ({ id, title: `The ${id}`, category: "pets", price_tokens: 100, ...extra });
const kStore = {
  categories: [{ id: "pets", name: "Pets" }, { id: "cosmetics", name: "Cosmetics" }],
  products: [
    product("lantern", { featured: true, tag: "Limited" }),
    product("pup"),
    product("cloak", { category: "cosmetics", price_tokens: 600, price_now_tokens: 450, sale_price_tokens: 450, percent_off: 25 }),
    product("crown", { featured: true, category: "cosmetics" }),
  ],
};
const cardTitles = (root: HTMLElement) => [...root.querySelectorAll(".blk-product-title")].map((e) => e.textContent);

describe("the products block", () => {
  it.each<[string, Record<string, unknown>, string[]]>([
    ["picked by id in the block's order, unknown ids left out", { mode: "pick", ids: ["cloak", "gone", "pup"] }, ["The cloak", "The pup"]],
    ["of a category", { mode: "category", category: "cosmetics" }, ["The cloak", "The crown"]],
    ["the featured ones otherwise", { mode: "newest" }, ["The lantern", "The crown"]],
    ["at most the limit", { mode: "category", category: "pets", limit: 1 }, ["The lantern"]],
  ])("shows products %s", async (_name, fields, titles) => {
    h.api.routes.set("GET /launcher/v2/store", () => ({ json: kStore }));
    await mountBlocks({ id: "p", type: "products", ...fields });
    await until(() => cardTitles(h.root).length > 0, "the cards");
    expect(cardTitles(h.root)).toEqual(titles);
  });

  it("marks a card with its tag and discount, and a click opens the product in the store", async () => {
    h.api.routes.set("GET /launcher/v2/store", () => ({ json: kStore }));
    await mountBlocks({ id: "p", type: "products", mode: "pick", ids: ["lantern", "cloak"], columns: 2 });
    await until(() => cardTitles(h.root).length === 2, "the cards");
    expect([...h.root.querySelectorAll(".blk-chip")].map((c) => c.textContent)).toEqual(["Limited", "-25%"]);
    expect(h.root.querySelector(".blk-cards")?.getAttribute("style")).toContain("--columns: 2");
    await act(async () => (h.root.querySelectorAll(".blk-product")[1] as HTMLButtonElement).click());
    expect(h.core.page.store.get().route).toBe("/store/item/cloak");
  });

  it("waits for the store, shows its failure, and says when nothing matches", async () => {
    h.api.routes.set("GET /launcher/v2/store", () => ({ status: 503, json: { error: "The store is being restocked." } }));
    await mountBlocks({ id: "p", type: "products", mode: "category", category: "mounts" });
    expect(h.root.querySelector(".blk-products p")?.textContent).toBe("Loading the store...");
    await until(() => h.root.textContent?.includes("The store is being restocked.") === true, "the failure");
    h.api.routes.set("GET /launcher/v2/store", () => ({ json: kStore }));
    await act(async () => render(null, h.root));
    h.core.page.store.update({ store: null });
    await mountBlocks({ id: "p", type: "products", mode: "category", category: "mounts" });
    await until(() => h.root.textContent?.includes("Nothing in the store here right now.") === true, "the empty note");
  });
});

const kPacks = [1, 2, 3, 4].map((n) => ({ id: n, tokens: 500 * n, bonus_tokens: 0, price_cents: 499 * n }));

describe("the token packs block", () => {
  it("loads the packs and shows the first ones; a click goes to the token packs screen", async () => {
    h.api.routes.set("GET /launcher/v2/token-packs", () => ({ json: { packs: kPacks, payments: true, currency: "GBP" } }));
    await mountBlocks({ id: "p", type: "tokenpacks", title: "Top up", limit: 2, columns: 2 });
    expect(h.root.querySelector(".blk-tokenpacks p")?.textContent).toBe("Loading the packs...");
    await until(() => h.root.querySelectorAll(".pack-card").length === 2, "two packs");
    expect(h.root.querySelector(".blk-cards")?.getAttribute("style")).toContain("--columns: 2");
    expect(h.root.textContent).toContain("£4.99");
    await act(async () => (h.root.querySelector(".pack-card") as HTMLButtonElement).click());
    expect(h.core.page.store.get().route).toBe("/store/tokens");
  });

  it("shows why the packs did not load", async () => {
    h.api.routes.set("GET /launcher/v2/token-packs", () => ({ status: 500, json: { error: "The shop is closed for stocktaking." } }));
    await mountBlocks({ id: "p", type: "tokenpacks" });
    await until(() => h.root.textContent?.includes("The shop is closed for stocktaking.") === true, "the failure");
  });
});

describe("the model block", () => {
  it.each<[string, Record<string, unknown>, string | null, string]>([
    ["an item by id", { kind: "item", model_id: 1301, label: "A frostbrand blade" }, "wren", "3D model"],
    ["the character without a chosen one", { kind: "character" }, null, "Your character, in 3D"],
    ["the chosen character", { kind: "character" }, "wren", "3D model"],
  ])("shows its placeholder for %s until the model is drawn", async (_name, fields, profile, placeholder) => {
    h.core.page.store.update({ profile });
    await mountBlocks({ id: "m", type: "model", height: 120, ...fields });
    expect(h.root.querySelector(".blk-model-placeholder")?.textContent).toBe(placeholder);
    expect((h.root.querySelector(".blk-model-slot") as HTMLElement).style.height).toBe("120px");
    expect(h.root.querySelector("figcaption")?.textContent ?? null).toBe((fields["label"] as string | undefined) ?? null);
  });

  it.each<[string, Record<string, unknown>, string]>([
    ["a labelled item", { kind: "item", model_id: 1301, label: "A frostbrand blade, turning" }, "A frostbrand blade, turning"],
    ["an unlabelled item", { kind: "item", model_id: 1301 }, "An item, in 3D"],
    ["an unlabelled npc", { kind: "npc", model_id: 12 }, "A figure of the world, in 3D"],
    ["the character", { kind: "character" }, "Your character in 3D, wearing their gear"],
  ])("says what it shows for %s", (_name, fields, label) => {
    const block = readBlock({ id: "m", type: "model", ...fields });
    expect(block?.type === "model" && modelLabel(block)).toBe(label);
  });
});
