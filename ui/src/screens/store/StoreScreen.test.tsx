// @vitest-environment happy-dom
// The store screen over a real HTTP server on 127.0.0.1: what it lists and shows, the
// quantity picker's input rules, and the donator ranks with their benefits.
import { render } from "preact";
import { act } from "preact/test-utils";
import { describe, expect, it } from "vitest";
import { PageContext } from "../../shell/usePage";
import { componentHarness } from "../../testing/testCore";
import { until } from "../../testing/until";
import { StoreScreen } from "./StoreScreen";

const h = componentHarness();

const kSoon = new Date(Date.now() + 3 * 86_400_000).toISOString();
const kPast = new Date(Date.now() - 86_400_000).toISOString();

const kCatalogue = {
  categories: [
    { id: "perks", name: "Perks" },
    { id: "bundles", name: "Bundles" },
  ],
  products: [
    { id: "lamp", title: "Lamp of Insight", category: "perks", description: "Rub it for experience.", price_tokens: 150, max_quantity: 3, featured: true },
    { id: "angler", title: "Angler set", category: "bundles", description: "A rod and a *hat* that smells of the sea.", price_tokens: 900, limited: true, stock_left: 0, available_until: kPast },
    { id: "crown", title: "Harvest crown", category: "bundles", description: "Woven for the fair.", price_tokens: 800, limited: true, stock_left: 5, available_until: kPast },
    { id: "pass", title: "Battle pass", category: "perks", price_tokens: 1000, limited: true, stock_left: 12, available_until: kSoon, limit_per_account: 2, max_quantity: 2 },
  ],
  donator_ranks: [
    { name: "Lanternbearer", min_cents: 1000, min: "£10.00", colour: "7fd36b", sprite_id: null },
    { name: "Friend", min_cents: 1, min: "£0.01", colour: "c8b89a", sprite_id: null },
    { name: "Moorwarden", min_cents: 2500, min: "£25.00", colour: "ff981f", sprite_id: null },
  ],
  donator_benefits: [
    { text: "Coloured name", values: [true, true, false] },
    { text: "Bank slots", values: ["+10", "+25", "+50"] },
    { text: "A row with too few values", values: [true] },
  ],
};

async function mount(route = "/store", catalogue: unknown = kCatalogue) {
  h.api.routes.set("GET /launcher/v2/store", () => (catalogue ? { json: catalogue } : { status: 503, json: { error: "The store is being restocked." } }));
  h.core.answers["renders_want"] = () => null;
  h.core.page.store.update({
    route,
    session: { signedIn: true, username: "Wren", avatarUrl: null, lastProfile: null },
    profiles: [{ login_username: "wrenna", display_name: "Wrenna", account_id: 101, donated_cents: 1750 }],
    profile: "wrenna",
    tokens: 400,
  });
  await act(async () => {
    render(
      <PageContext.Provider value={h.core.page}>
        <StoreScreen />
      </PageContext.Provider>,
      h.root,
    );
  });
}

const all = (selector: string) => [...h.root.querySelectorAll<HTMLElement>(selector)];
const text = (selector: string) => h.root.querySelector(selector)?.textContent ?? null;
const button = (label: string) => all("button").find((b) => b.textContent === label) as HTMLButtonElement | undefined;
const cards = () => all(".pc-title").map((e) => e.textContent);
const redraw = () => act(async () => {});

async function type(input: HTMLInputElement, value: string) {
  await act(async () => {
    input.value = value;
    input.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

async function go(route: string) {
  await act(async () => h.core.page.store.update({ route }));
}

describe("the store screen", () => {
  it("shows its loading line, then the featured products with the first in detail", async () => {
    await mount();
    expect(text(".st-main")).toBe("Loading the store...");
    await until(() => cards().length > 0, "the cards");
    await redraw();
    expect(cards()).toEqual(["Lamp of Insight"]);
    expect(text(".sd-title")).toBe("Lamp of Insight");
    expect(all(".st-cat.selected").map((b) => b.textContent)).toEqual(["Featured"]);
  });

  it("shows the error sentence while there is no store", async () => {
    await mount("/store", null);
    await until(() => text(".st-main") !== "Loading the store...", "the failure");
    await redraw();
    expect(text(".st-main")).toBe("The store is being restocked.");
  });

  it("searches titles and descriptions of every category, with no category selected", async () => {
    await mount("/store/category/perks");
    await until(() => cards().length > 0, "the cards");
    const search = h.root.querySelector<HTMLInputElement>(".st-search input")!;
    await type(search, "HAT");
    expect(cards()).toEqual(["Angler set"]);
    expect(all(".st-cat.selected")).toEqual([]);
    await type(search, "wyrm");
    expect(text(".st-empty")).toBe('Nothing here for "wyrm".');
    // A category click clears the search.
    await act(async () => button("Bundles")!.click());
    expect(search.value).toBe("");
    expect(h.core.page.store.get().route).toBe("/store/category/bundles");
    await redraw();
    expect(cards()).toEqual(["Angler set", "Harvest crown"]);
  });

  it("opens a product from anywhere on its card, once per click", async () => {
    const ribboned = { ...kCatalogue, products: kCatalogue.products.map((p) => (p.id === "pass" ? { ...p, ribbon: "Season two" } : p)) };
    await mount("/store/category/perks", ribboned);
    await until(() => cards().length > 0, "the cards");
    await redraw();
    const card = all(".pc").find((c) => c.querySelector(".pc-title")?.textContent === "Battle pass")!;
    const routes: string[] = [];
    h.core.page.store.subscribe((s) => routes.push(s.route));
    for (const part of [".pc-title", ".pc-ribbon", ".pc-slot", ".pc-price"]) {
      await go("/store/category/perks");
      routes.length = 0;
      await act(async () => card.querySelector<HTMLElement>(part)!.click());
      await redraw();
      expect([part, h.core.page.store.get().route]).toEqual([part, "/store/category/perks/item/pass"]);
      expect([part, routes.filter((r) => r.endsWith("/item/pass")).length]).toEqual([part, 1]);
    }
  });

  it("takes a search of at most 40 characters and repeats at most 24 of it", async () => {
    await mount("/store");
    await until(() => cards().length > 0, "the cards");
    const search = h.root.querySelector<HTMLInputElement>(".st-search input")!;
    expect(search.maxLength).toBe(40);
    await type(search, "q".repeat(30));
    expect(text(".st-empty")).toBe(`Nothing here for "${"q".repeat(23)}…".`);
    await type(search, "q".repeat(24));
    expect(text(".st-empty")).toBe(`Nothing here for "${"q".repeat(24)}".`);
  });

  it("shows the route's item, marks sold-out and ended offers and offers no Buy for them", async () => {
    await mount("/store/category/bundles/item/crown");
    await until(() => cards().length > 0, "the cards");
    await redraw();
    expect(text(".sd-title")).toBe("Harvest crown");
    expect(all(".sd-note").map((n) => n.textContent)).toEqual(["This offer has ended."]);
    expect((h.root.querySelector(".sd-buy") as HTMLButtonElement).disabled).toBe(true);
    expect(text(".sd-buy")).toBe("Ended");
    expect(all(".pc-corner").map((m) => m.textContent)).toEqual(["Sold out", "Ended"]);
    expect(all(".pp-greyed")).toHaveLength(3);
  });
});

describe("the quantity picker", () => {
  it("offers the presets up to the maximum and X, and keeps typing to what an order may be", async () => {
    await mount();
    await until(() => text(".sd-title") === "Lamp of Insight", "the detail");
    await redraw();
    expect(all(".qp-btn").map((b) => b.textContent)).toEqual(["1", "X"]);
    expect(text(".qp-line")).toBe("1 × 150 = 150 tokens");
    await act(async () => button("X")!.click());
    const field = h.root.querySelector<HTMLInputElement>(".qp-field")!;
    expect(document.activeElement).toBe(field);
    expect(h.root.querySelector(".qp-line")?.className).toContain("red");
    expect(text(".qp-line")).toBe("Enter a whole number, 1 to 3.");
    const buy = () => h.root.querySelector(".sd-buy") as HTMLButtonElement;
    expect(buy().disabled).toBe(true);

    await type(field, "0004");
    expect(field.value).toBe("4");
    expect(text(".qp-line")).toBe("At most 3 in one order.");
    expect(buy().disabled).toBe(true);

    await type(field, "3");
    expect(text(".qp-line")).toBe("3 × 150 = 450 tokens");
    expect(text(".sd-quantity .red")).toBe("You have 400 tokens.");
    expect(buy().disabled).toBe(false);
  });

  it("starts again at 1 when another product is shown", async () => {
    await mount("/store/item/pass");
    await until(() => text(".sd-title") === "Battle pass", "the detail");
    await redraw();
    await act(async () => button("X")!.click());
    await type(h.root.querySelector<HTMLInputElement>(".qp-field")!, "2");
    expect(text(".qp-line")).toBe("2 × 1,000 = 2,000 tokens");
    await go("/store/item/lamp");
    await go("/store/item/pass");
    expect(h.root.querySelector(".qp-field")).toBeNull();
    expect(text(".qp-line")).toBe("1 × 1,000 = 1,000 tokens");
  });
});

describe("the donator ranks", () => {
  it("lists the ranks from the lowest, marks the character's own and shows the way to the next", async () => {
    await mount();
    await until(() => all(".rp-list li").length > 0, "the ranks");
    expect(all(".rp-list li").map((li) => li.textContent)).toEqual(["FriendAny", "Lanternbearer ✓£10.00", "Moorwarden£25.00"]);
    expect(all(".rp-list li")[1]!.title).toBe('From £10.00 donated: the title "Lanternbearer" and its icon before your name in game.');
    expect(text(".rp-bar")).toBe("£17.50 / £25.00");
    expect((h.root.querySelector(".rp-fill") as HTMLElement).style.width).toBe("50%");
    expect(text(".rp-togo")).toBe("£7.50 to go");
  });

  it.each<[string, boolean, string]>([
    ["signed in without a character", true, "Pick a character to see its total."],
    ["signed out", false, "Sign in to see your total."],
  ])("asks for a character %s", async (_name, signedIn, line) => {
    await mount();
    await act(async () => h.core.page.store.update({ profile: null, session: { signedIn, username: null, avatarUrl: null, lastProfile: null } }));
    await until(() => text(".rp-note") !== null, "the note");
    expect(text(".rp-note")).toBe(line);
  });

  it("opens the benefits table and closes it with Escape, the backdrop and ×", async () => {
    await mount();
    await until(() => button("Donator benefits") !== undefined, "the button");
    const table = () => document.querySelector(".bd-table");
    await act(async () => button("Donator benefits")!.click());
    expect([...document.querySelectorAll(".bd-table thead th")].map((th) => th.textContent)).toEqual(["", "Friend(£0.01)", "Lanternbearer(£10)", "Moorwarden(£25)"]);
    expect([...document.querySelectorAll(".bd-table tbody tr")].map((tr) => tr.textContent)).toEqual(["Coloured name✓✓✗", "Bank slots+10+25+50"]);
    await act(async () => void document.activeElement!.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })));
    expect(table()).toBeNull();
    await act(async () => button("Donator benefits")!.click());
    await act(async () => void document.querySelector(".backdrop")!.dispatchEvent(new Event("pointerdown", { bubbles: true })));
    expect(table()).toBeNull();
    await act(async () => button("Donator benefits")!.click());
    await act(async () => (document.querySelector(".bd-close") as HTMLButtonElement).click());
    expect(table()).toBeNull();
  });
});
