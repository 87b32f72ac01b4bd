// Money purchases against a real HTTP server on 127.0.0.1: the dialogs, the request
// each sends, and the checkout run with its reserved opener.
import { beforeEach, describe, expect, it } from "vitest";
import { currentPack, olderPack } from "../api/packFormat";
import { bondsOffer, buyPack, type CouponQuote } from "../api/checkoutCalls";
import { pageHarness } from "../testing/testCore";
import { until } from "../testing/until";
import { buyBondsFor, buyTokenPack, loadBonds, runCheckout } from "./checkout";
import { kNeedsCharacter } from "./checkoutTexts";

const h = pageHarness();
let events: string[];

beforeEach(() => {
  events = [];
  const real = h.core.page.host.reserveTab.bind(h.core.page.host);
  h.core.page.host.reserveTab = () => {
    events.push("reserve");
    const open = real();
    return (url: string) => {
      events.push(`open ${url}`);
      open(url);
    };
  };
  h.core.page.store.update({
    session: { signedIn: true, username: "Wren", avatarUrl: null, lastProfile: null },
    profiles: [
      { login_username: "wrenna", display_name: "<col=ff981f>[Warden]</col> Wrenna", account_id: 101 },
      { login_username: "thistle", display_name: "Thistlewick", account_id: 102 },
    ],
    profile: "wrenna",
  });
});

const dialog = () => h.core.page.store.get().dialog;
function confirm(picked: string | null = null) {
  const d = dialog();
  h.core.page.closeDialog();
  d?.onConfirm?.("", picked ?? d.pick?.value ?? null);
}
const checkout = (json: unknown, status = 200) => () => {
  events.push("call");
  return { status, json };
};
const hit = (path: string) => h.api.hits.find((h) => h.path === path);

const pack = currentPack({ id: 2, tokens: 1000, bonus_tokens: 100, price_cents: 999 }, "EUR");
const quote: CouponQuote = {
  code: "MOOR20",
  kind: "percent_off",
  percentOff: 20,
  bonusTokens: 0,
  listPriceCents: 999,
  listPrice: "€9.99",
  priceCents: 799,
  price: "€7.99",
  discountCents: 200,
  discount: "€2.00",
  tokens: 1100,
  message: "",
};

describe("the checkout run", () => {
  it("reserves the opener before the call, opens the checkout and watches the payment", async () => {
    h.api.routes.set("POST /auth/v2/token-packs/buy", checkout({ session_id: "cs_9", checkout_url: "http://127.0.0.1:9/pay/cs_9" }));
    await runCheckout(h.core.page, () => buyPack(h.core.page.api, pack, 101, null), "500 tokens", "Wrenna");
    expect(events).toEqual(["reserve", "call", "open http://127.0.0.1:9/pay/cs_9"]);
    await h.core.settled();
    expect(h.core.calls.filter((c) => c.command === "open_url").map((c) => c.args["url"])).toEqual(["http://127.0.0.1:9/pay/cs_9"]);
    expect(h.core.page.store.get().purchase?.text).toBe("Waiting for your payment for 500 tokens... (finish it in your browser)");
    expect(dialog()).toBeNull();
  });

  it("without a session shows the server's message and watches nothing", async () => {
    await runCheckout(h.core.page, async () => ({ sessionId: null, checkoutUrl: null, message: "Given: 500 tokens are on your account." }), "500 tokens", "Wrenna");
    expect(dialog()).toMatchObject({ title: "Store", body: "Given: 500 tokens are on your account." });
    expect(h.core.page.store.get().purchaseWatch).toBe(0);
    expect(events).toEqual(["reserve", "open "]);
  });

  it("a failed start opens nothing and says why", async () => {
    await runCheckout(h.core.page, async () => Promise.reject(new Error("Payments are paused for maintenance.")), "500 tokens", "Wrenna");
    expect(dialog()).toMatchObject({ title: "Store", body: "That didn't work: Payments are paused for maintenance." });
    await h.core.settled();
    expect(h.core.calls.filter((c) => c.command === "open_url")).toHaveLength(0);
    expect(h.core.page.store.get().purchase).toBeNull();
  });
});

describe("buying a token pack", () => {
  it("without a chosen character asks for one first", () => {
    h.core.page.store.update({ profile: null });
    buyTokenPack(h.core.page, { pack, payments: true, quote: null });
    expect(dialog()).toMatchObject({ title: "Store", body: kNeedsCharacter });
    expect(dialog()?.onConfirm).toBeUndefined();
  });

  it("from the screen: the screen's character, the applied code sent with the pack", async () => {
    h.api.routes.set("POST /auth/v2/token-packs/buy", checkout({ session_id: "cs_1", checkout_url: "http://127.0.0.1:9/pay/cs_1" }));
    const thistle = h.core.page.store.get().profiles[1] as never;
    buyTokenPack(h.core.page, { pack, payments: true, quote, rankFor: thistle });
    expect(dialog()).toMatchObject({ title: "Checkout", confirm: "Continue", pick: undefined });
    expect(dialog()?.body).toMatch(/^Buy 1,100 tokens for €7\.99\?\nCode MOOR20: 20% off \(was €9\.99\)\.\n.*the donator rank goes to Thistlewick\.$/s);
    confirm();
    await until(() => h.core.page.store.get().purchase !== null, "the watch");
    expect(hit("/auth/v2/token-packs/buy")?.body).toEqual({ pack_id: 2, account_id: 102, code: "MOOR20" });
    expect(h.core.page.store.get().purchase?.text).toBe("Waiting for your payment for 1,100 tokens... (finish it in your browser)");
  });

  it("from a featured card: the dialog picks the character and its body follows the pick", async () => {
    h.api.routes.set("POST /auth/v2/token-packs/buy", checkout({ message: "Given." }));
    buyTokenPack(h.core.page, { pack, payments: false, quote: null });
    const d = dialog()!;
    expect(d).toMatchObject({ title: "Test purchase", confirm: "Give it" });
    expect(d.pick).toMatchObject({ label: "Donator rank for which character?", value: "wrenna", options: [{ value: "wrenna", label: "Wrenna" }, { value: "thistle", label: "Thistlewick" }] });
    expect(d.pick?.body?.("thistle")).toBe("Test purchase: 1,100 tokens, free (staff only).\nThe donator rank goes to Thistlewick.");
    confirm("thistle");
    await until(() => dialog() !== null, "the answer");
    expect(hit("/auth/v2/token-packs/buy")?.body).toEqual({ pack_id: 2, account_id: 102 });
    expect(dialog()).toMatchObject({ title: "Store", body: "Given." });
  });

  it("an older pack goes through the money checkout with the account id as text", async () => {
    h.api.routes.set("POST /auth/store/buy", checkout({ session_id: "cs_7" }));
    buyTokenPack(h.core.page, { pack: olderPack({ id: -1, count: 500, price: "€4,99", obj_id: -1 }), payments: true, quote: null, rankFor: null });
    confirm();
    await until(() => h.core.page.store.get().purchase !== null, "the watch");
    expect(hit("/auth/store/buy")?.body).toEqual({ product_id: -1, account_id: "101" });
  });

  it("a refused purchase shows the server's sentence", async () => {
    h.api.routes.set("POST /auth/v2/token-packs/buy", checkout({ error: "That code has expired." }, 400));
    buyTokenPack(h.core.page, { pack, payments: true, quote, rankFor: null });
    confirm();
    await until(() => dialog() !== null, "the failure");
    expect(dialog()?.body).toBe("That didn't work: That code has expired.");
  });
});

describe("bonds", () => {
  const offer = bondsOffer({ currency: "USD", payments: true, price_cents: 100, max_quantity: 250 });

  it("picks the character in the dialog and buys the quantity", async () => {
    h.api.routes.set("POST /auth/v2/bonds/buy", checkout({ session_id: "cs_b" }));
    buyBondsFor(h.core.page, offer, 25);
    expect(dialog()?.pick?.label).toBe("For which character?");
    expect(dialog()?.body.split("\n")[0]).toBe("Buy 25 bonds for $25.00?");
    confirm("thistle");
    await until(() => h.core.page.store.get().purchase !== null, "the watch");
    expect(hit("/auth/v2/bonds/buy")?.body).toEqual({ account_id: 102, quantity: 25 });
    expect(h.core.page.store.get().purchase?.text).toBe("Waiting for your payment for 25 bonds... (finish it in your browser)");
  });

  it("loads the offer once unless forced, and again after a failure", async () => {
    let answers = 0;
    h.api.routes.set("GET /launcher/v2/bonds", () => (++answers === 1 ? { status: 500, json: { error: "Busy." } } : { json: { price_cents: 100, currency: "USD" } }));
    await loadBonds(h.core.page, false);
    expect(h.core.page.store.get()).toMatchObject({ bonds: null, bondsLoad: "failed" });
    await loadBonds(h.core.page, false);
    expect(h.core.page.store.get().bonds?.price).toBe("$1.00");
    await loadBonds(h.core.page, false);
    expect(answers).toBe(2);
    await loadBonds(h.core.page, true);
    expect(answers).toBe(3);
  });

  it("a server without bonds has no offer", async () => {
    await loadBonds(h.core.page, false);
    expect(h.core.page.store.get()).toMatchObject({ bonds: null, bondsLoad: "loaded" });
  });
});
