// @vitest-environment happy-dom
// The blocks that load what other screens show: token packs and 3D models.
import { render } from "preact";
import { act } from "preact/test-utils";
import { describe, expect, it } from "vitest";
import { PageContext } from "../../shell/usePage";
import { componentHarness } from "../../testing/testCore";
import { until } from "../../testing/until";
import { ContentRows } from "./ContentRows";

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
});
