// @vitest-environment happy-dom
// The personal shop screen over a real HTTP server on 127.0.0.1: its states, the face-up
// cards' lines, the bundle dialog, and a shop whose end passes while it is shown.
import { render } from "preact";
import { act } from "preact/test-utils";
import { describe, expect, it } from "vitest";
import { PageContext } from "../../shell/usePage";
import { componentHarness } from "../../testing/testCore";
import { until } from "../../testing/until";
import { MyShopScreen } from "./MyShopScreen";

const h = componentHarness();

const kBundle = {
  slot: 0,
  revealed: true,
  tier: "rare",
  percent_off: 55,
  list_tokens: 2200,
  price_tokens: 990,
  title: "Angler's haul",
  bundle: {
    items: [
      { obj: 1, count: 250, name: "Raw trout", noted: true, icon_url: "/t.png" },
      { obj: 2, count: 1, name: "Wayfarer boots", cosmetic: true, icon_url: "/b.png" },
    ],
  },
};
const kRanked = { slot: 1, revealed: true, bought: true, percent_off: 30, list_tokens: 1500, price_tokens: 1050, product: { id: "cloak", title: "Warden's cloak", price_tokens: 1500, min_rank: "Moorwarden" } };
const kRetired = { slot: 2, revealed: true, percent_off: 10, list_tokens: 100, price_tokens: 90, title: "Retired offer" };

async function mount(shop: unknown, reroll: unknown = { enabled: true, price_tokens: 250, used: false }) {
  h.api.routes.set("GET /auth/v2/my-shop", () => (typeof shop === "function" ? shop() : { json: shop }));
  h.api.routes.set("GET /auth/v2/my-shop/reroll", () => ({ json: reroll }));
  h.core.page.store.update({
    route: "/store/my-shop",
    session: { signedIn: true, username: "Wren", avatarUrl: null, lastProfile: null },
    profiles: [{ login_username: "wrenna", display_name: "Wrenna", account_id: 101 }],
    profile: "wrenna",
    tokens: 5000,
  });
  await act(async () => {
    render(
      <PageContext.Provider value={h.core.page}>
        <MyShopScreen />
      </PageContext.Provider>,
      h.root,
    );
  });
}

const text = () => h.root.textContent ?? "";

describe("the personal shop screen", () => {
  it.each([
    ["a switched-off shop", { enabled: false }, "My Shop is closed right now. Check back soon."],
    ["a shop with no cards and no end", { enabled: true, ends_at: null, cards: [] }, "No offers for you this time. New ones come soon."],
  ])("says so for %s", async (_name, shop, line) => {
    await mount(shop);
    await until(() => text().includes(line), line);
  });

  it("says when new offers come for a shop with no cards", async () => {
    await mount({ enabled: true, ends_at: new Date(Date.now() + 2 * 3_600_000 + 30_000).toISOString(), cards: [] });
    await until(() => /No offers for you this time\. New ones come in 02:00:\d\d\./.test(text()), "the time left");
  });

  it("shows face-down and face-up cards with every line, and Reveal all only for more than one face down", async () => {
    await mount({ enabled: true, ends_at: new Date(Date.now() + 86_400_000 + 3_600_000).toISOString(), cards: [kBundle, kRanked, kRetired, { slot: 3 }] });
    await until(() => text().includes("Your Shop"), "the cards");
    const backs = [...h.root.querySelectorAll(".shop-back")];
    expect(backs.map((b) => b.getAttribute("aria-label"))).toEqual(["Mystery discount 4: reveal"]);
    expect(h.root.querySelector(".shop-reveal-all")).toBeNull();
    const faces = [...h.root.querySelectorAll<HTMLElement>(".shop-face")];
    expect(faces.map((f) => f.className)).toEqual(["shop-card shop-face tier-rare", "shop-card shop-face tier-uncommon", "shop-card shop-face tier-common"]);
    expect(faces[0]!.querySelector(".shop-tier")?.textContent).toBe("Rare · 2 items");
    expect(faces[0]!.querySelector(".shop-tier")?.getAttribute("title")).toBe("250 x Raw trout (noted), Wayfarer boots");
    expect(faces[0]!.querySelector(".shop-off")?.textContent).toBe("-55%");
    expect(faces[0]!.querySelector("s")?.textContent).toBe("2,200");
    expect(faces[0]!.querySelector(".shop-buy")?.textContent).toBe("Buy");
    expect(faces[1]!.querySelector(".shop-rank")?.textContent).toBe("Needs Moorwarden rank");
    expect(faces[1]!.querySelector(".shop-done")?.textContent).toBe("Bought");
    expect(faces[2]!.querySelector(".shop-done")?.textContent).toBe("No longer in the store");
    await until(() => h.root.querySelector(".shop-reroll") !== null, "the re-roll");
    expect(h.root.querySelector(".shop-reroll")?.getAttribute("title")).toBe("Swap all your cards for a fresh set (once per shop)");
    expect(h.root.querySelector(".shop-expiry")?.textContent).toMatch(/^Offers expire \d{1,2} [A-Z][a-z]+ at \d\d:\d\d \(1d 0\d:\d\d:\d\d\)$/);
  });

  it("opens a bundle from its picture and closes it with Escape", async () => {
    await mount({ enabled: true, ends_at: null, cards: [kBundle, { slot: 1 }, { slot: 2 }] });
    await until(() => h.root.querySelector(".shop-pic-stack") !== null, "the bundle");
    expect(h.root.querySelector(".shop-reveal-all")?.textContent).toBe("Reveal all");
    await act(async () => h.root.querySelector<HTMLButtonElement>(".shop-pic-stack")!.click());
    const dialog = h.root.querySelector('[role="dialog"]')!;
    expect(dialog.getAttribute("aria-label")).toBe("Angler's haul");
    expect([...dialog.querySelectorAll(".bundle-item")].map((li) => li.textContent)).toEqual(["Raw trout (noted)250", "Wayfarer boots · cosmetic1"]);
    expect(dialog.textContent).toContain("Rare · 2 items");
    await act(async () => void document.activeElement!.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })));
    expect(h.root.querySelector('[role="dialog"]')).toBeNull();
  });

  it("marks a used re-roll and says why", async () => {
    await mount({ enabled: true, ends_at: null, cards: [{ slot: 0 }, { slot: 1 }] }, { enabled: true, price_tokens: 250, used: true });
    await until(() => h.root.querySelector(".shop-reroll")?.textContent === "Re-roll used", "the used re-roll");
    const button = h.root.querySelector<HTMLButtonElement>(".shop-reroll")!;
    expect(button.disabled).toBe(true);
    expect(button.title).toBe("You used your re-roll for this shop. New offers bring a new one.");
  });

  it("asks for the shop once when the screen opens with its header, and afresh on the next visit", async () => {
    const shop = { enabled: true, ends_at: null, cards: [{ slot: 0 }, { slot: 1 }] };
    const asks = (path: string) => h.api.hits.filter((hit) => hit.path === path).length;
    await mount(shop);
    await until(() => h.root.querySelector(".shop-reroll") !== null && h.root.querySelector(".hdr-btn .chip")?.textContent === "2", "the shop, its re-roll and the header's chip");
    expect([asks("/auth/v2/my-shop"), asks("/auth/v2/my-shop/reroll")]).toEqual([1, 1]);
    await act(async () => render(null, h.root));
    await mount(shop);
    await until(() => asks("/auth/v2/my-shop/reroll") === 2, "the re-roll of the second visit");
    expect(asks("/auth/v2/my-shop")).toBe(2);
  });

  it("asks for the shop and its re-roll again as soon as its end passes", async () => {
    // Every shop the server deals ends a moment after it is asked for.
    await mount(() => ({ json: { enabled: true, ends_at: new Date(Date.now() + 300).toISOString(), cards: [{ slot: 0 }] } }));
    // The re-roll is asked once per visit, and again with the shop each time an end passes.
    const rerollAsks = () => h.api.hits.filter((hit) => hit.path === "/auth/v2/my-shop/reroll").length;
    await until(() => rerollAsks() >= 2, "the shop and its re-roll asked again after the end", 3000);
  });
});
