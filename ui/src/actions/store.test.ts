// The store's loading and buying with tokens against a real HTTP server on 127.0.0.1:
// each step's dialog, the request it sends, and what the answer changes.
import { beforeEach, describe, expect, it } from "vitest";
import { productFromServer, type Product } from "../api/storeCatalogue";
import { called, pageHarness } from "../testing/testCore";
import { until } from "../testing/until";
import { kNeedsCharacter } from "./checkoutTexts";
import { buyProduct, loadStore } from "./store";

const h = pageHarness();

beforeEach(() => {
  h.core.answers["renders_want"] = () => null;
  h.core.page.store.update({
    session: { signedIn: true, username: "Wren", avatarUrl: null, lastProfile: null },
    profiles: [
      { login_username: "wrenna", display_name: "<col=ff981f>[Warden]</col> Wrenna", account_id: 101 },
      { login_username: "thistle", display_name: "Thistlewick", account_id: 102 },
    ],
    profile: "wrenna",
    tokens: 1000,
    paidTokens: 400,
  });
});

const kCatalogue = {
  categories: [{ id: "perks", name: "Perks" }],
  products: [
    { id: "lamp", title: "Lamp of Insight", category: "perks", price_tokens: 150, max_quantity: 25, try_on: { obj: 4501, use_anim: 12, render: "glow" } },
    { id: "tab", title: "Extra bank tab", category: "perks", price_tokens: 900 },
    { id: "pup", title: "Moorhound pup", category: "pets", price_tokens: 60, grants: [{ type: "item", obj: 4401 }] },
  ],
  donator_ranks: [],
};

const dialog = () => h.core.page.store.get().dialog;
function confirm(picked: string | null = null) {
  const d = dialog()!;
  h.core.page.closeDialog();
  d.onConfirm?.("", picked ?? d.pick?.value ?? null);
}
const lamp: Product = productFromServer(kCatalogue.products[0]);
const storeLoads = () => h.api.hits.filter((h) => h.path === "/launcher/v2/store").length;

describe("loading the store", () => {
  it("keeps the current catalogue, clears the last error and asks the launcher for its renders", async () => {
    h.core.page.store.update({ storeError: "Earlier failure." });
    h.api.routes.set("GET /launcher/v2/store", () => ({ json: kCatalogue }));
    await loadStore(h.core.page);
    const s = h.core.page.store.get();
    expect(s.store?.products.map((p) => p.id)).toEqual(["lamp", "tab", "pup"]);
    expect(s.storeError).toBeNull();
    await h.core.settled();
    expect(called(h.core, "renders_want").map((c) => c.args)).toEqual([
      { items: [{ objId: 4501, anim: 12, recipe: "glow" }, { objId: 4401, anim: -1, recipe: "" }], publish: false },
    ]);
  });

  it("takes the older catalogue with its admin flag when the current one is absent", async () => {
    h.api.routes.set("GET /auth/store", () => ({ json: { items: [{ id: 1, name: "Hood", price: "£2.00", obj_id: 77 }], payments: true, admin: true } }));
    await loadStore(h.core.page);
    expect(h.core.page.store.get().store?.source).toBe("v1");
    await h.core.settled();
    expect(called(h.core, "renders_want")[0]?.args).toEqual({ items: [{ objId: 77, anim: -1, recipe: "" }], publish: true });
  });

  it("ignores a launcher that fails to take the wanted renders", async () => {
    h.core.answers["renders_want"] = () => Promise.reject("The items folder cannot be written.");
    h.api.routes.set("GET /launcher/v2/store", () => ({ json: kCatalogue }));
    await loadStore(h.core.page);
    await h.core.settled();
    expect(h.core.page.store.get().storeError).toBeNull();
  });

  it("keeps a failure's sentence and the last catalogue", async () => {
    h.api.routes.set("GET /launcher/v2/store", () => ({ json: kCatalogue }));
    await loadStore(h.core.page);
    h.api.routes.set("GET /launcher/v2/store", () => ({ status: 503, json: { error: "The store is being restocked." } }));
    await loadStore(h.core.page);
    expect(h.core.page.store.get().storeError).toBe("The store is being restocked.");
    expect(h.core.page.store.get().store?.products).toHaveLength(3);
  });

  it("ends the session on a 401 while signed in", async () => {
    h.api.routes.set("GET /auth/store", () => ({ status: 401, json: { error: "Your session has ended. Sign in again." } }));
    await loadStore(h.core.page);
    const s = h.core.page.store.get();
    expect([s.session.signedIn, s.storeError, s.toast?.text]).toEqual([false, "Your session has ended. Sign in again.", "Your session ended. Sign in again."]);
  });

  it("says to sign in, without asking, when only the older catalogue exists and nobody is signed in", async () => {
    h.core.page.store.update({ session: { signedIn: false, username: null, avatarUrl: null, lastProfile: null } });
    await loadStore(h.core.page);
    expect(h.core.page.store.get().storeError).toBe("Sign in to see the store.");
    expect(h.api.hits.map((h) => h.path)).toEqual(["/launcher/v2/store"]);
    expect(h.core.page.store.get().toast).toBeNull();
  });
});

describe("buying with tokens", () => {
  it("needs a chosen character and says nothing else", () => {
    h.core.page.store.update({ profile: null });
    buyProduct(h.core.page, lamp, 2);
    expect(dialog()).toMatchObject({ title: "Store", body: kNeedsCharacter });
    expect(dialog()?.onConfirm).toBeUndefined();
  });

  it.each<[string, number | null, number, string]>([
    ["a valid quantity", 3, 450, "Buy 3 x Lamp of Insight for 450 tokens?\nIt goes to Wrenna as one stack: straight away if they're in game, else at their next login."],
    ["a quantity above the maximum is 1", 26, 150, "Buy Lamp of Insight for 150 tokens?\nIt goes to Wrenna: straight away if they're in game, else at their next login."],
    ["no quantity is 1", null, 150, "Buy Lamp of Insight for 150 tokens?\nIt goes to Wrenna: straight away if they're in game, else at their next login."],
  ])("asks for which character with %s", (_name, quantity, _total, body) => {
    buyProduct(h.core.page, lamp, quantity);
    const d = dialog()!;
    expect([d.title, d.body, d.confirm, d.pick?.label, d.pick?.value]).toEqual(["Buy with tokens", body, "Buy", "For which character?", "wrenna"]);
    expect(d.pick?.options).toEqual([
      { value: "wrenna", label: "Wrenna" },
      { value: "thistle", label: "Thistlewick" },
    ]);
    expect(d.pick?.body?.("thistle")).toContain("It goes to Thistlewick");
  });

  it("sends the order for the picked character, then shows the message and loads the store again", async () => {
    h.api.routes.set("GET /launcher/v2/store", () => ({ json: kCatalogue }));
    h.api.routes.set("POST /auth/v2/store/buy", () => ({ json: { order_id: "ord_1", tokens: 550, price_tokens: 450, message: "3 x Lamp of Insight is on its way to Thistlewick." } }));
    buyProduct(h.core.page, lamp, 3);
    confirm("thistle");
    await until(() => storeLoads() === 1, "the store to load again");
    expect(h.api.hits.find((h) => h.path === "/auth/v2/store/buy")?.body).toEqual({ product_id: "lamp", account_id: 102, quantity: 3 });
    const s = h.core.page.store.get();
    expect([s.tokens, s.paidTokens]).toEqual([550, 400]);
    expect(s.purchase).toEqual({ text: "✓ 3 x Lamp of Insight is on its way to Thistlewick.", tone: "ok" });
    expect(s.toast?.text).toBe("3 x Lamp of Insight is on its way to Thistlewick.");
  });

  it("with 100 tokens and a price of 60, buying 2 opens Not enough tokens, which leads to the token packs", () => {
    h.core.page.store.update({ tokens: 100 });
    buyProduct(h.core.page, productFromServer({ ...kCatalogue.products[2], max_quantity: 5 }), 2);
    expect(dialog()).toMatchObject({ title: "Not enough tokens", body: "2 x Moorhound pup costs 120 tokens and you have 100.", confirm: "Buy tokens" });
    confirm();
    expect(h.core.page.store.get().route).toBe("/store/tokens");
    expect(h.api.hits).toHaveLength(0);
  });

  it("asks the server when the balance is not known", () => {
    h.core.page.store.update({ tokens: null });
    buyProduct(h.core.page, lamp, 25);
    expect(dialog()?.title).toBe("Buy with tokens");
  });

  it("on a 409 takes the balance from the answer, says why and loads the store again", async () => {
    h.api.routes.set("GET /launcher/v2/store", () => ({ json: kCatalogue }));
    h.api.routes.set("POST /auth/v2/store/buy", () => ({ status: 409, json: { error: "Only 2 left: choose fewer.", tokens: 880, paid_tokens: 300 } }));
    buyProduct(h.core.page, lamp, 3);
    confirm();
    await until(() => storeLoads() === 1, "the store to load again");
    const s = h.core.page.store.get();
    expect([s.tokens, s.paidTokens]).toEqual([880, 300]);
    expect(s.dialog).toMatchObject({ title: "Store", body: "That didn't work: Only 2 left: choose fewer." });
    expect(s.purchase).toBeNull();
  });

  it("on another failure says why and changes nothing else", async () => {
    h.api.routes.set("POST /auth/v2/store/buy", () => ({ status: 403, json: { error: "Needs Moorwarden rank or higher.", tokens: 5 } }));
    buyProduct(h.core.page, lamp, 1);
    confirm();
    await until(() => dialog() !== null, "the failure");
    expect(dialog()).toMatchObject({ title: "Store", body: "That didn't work: Needs Moorwarden rank or higher." });
    expect(h.core.page.store.get().tokens).toBe(1000);
    expect(storeLoads()).toBe(0);
  });
});

describe("buying from the older catalogue", () => {
  const hood = productFromServer({});
  const older: Product = { ...hood, id: 12, title: "Rimewood bow", legacy: true, money: "£6.00", priceTokens: null };

  it.each<[boolean, string, string, string]>([
    [true, "Checkout", "Buy Rimewood bow (£6.00) for Wrenna?\nPayment opens a secure Stripe checkout in your browser.", "Continue"],
    [false, "Test purchase", "Test purchase: Rimewood bow for Wrenna, free (staff only).", "Give it"],
  ])("with payments %s goes to the checkout", async (payments, title, body, confirmText) => {
    h.api.routes.set("POST /auth/store/buy", () => ({ json: { session_id: null, checkout_url: null, message: "Given." } }));
    h.core.page.store.update({ store: { source: "v1", donatorRanks: [], donatorBenefits: [], categories: [], products: [older], payments, testPurchases: !payments, admin: true } });
    buyProduct(h.core.page, older, 1);
    expect(dialog()).toMatchObject({ title, body, confirm: confirmText });
    confirm();
    await until(() => dialog()?.body === "Given.", "the checkout's message");
    expect(h.api.hits.find((h) => h.path === "/auth/store/buy")?.body).toEqual({ product_id: 12, account_id: "101" });
  });
});
