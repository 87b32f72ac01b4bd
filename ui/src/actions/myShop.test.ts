// The personal shop's actions against a real HTTP server on 127.0.0.1, and its texts.
import { beforeEach, describe, expect, it } from "vitest";
import { shopCard, type MyShop } from "../api/myShopCalls";
import { pageHarness } from "../testing/testCore";
import { until } from "../testing/until";
import { buyCard, loadMyShop, reroll } from "./myShop";
import { bundleText, expiryDate, rerollBody, shopTimeLeft } from "./myShopTexts";

describe("the shop's texts", () => {
  it.each([
    [0, ""],
    [-5000, ""],
    [59_000, "00:00:59"],
    [3_600_000, "01:00:00"],
    [86_400_000, "1d 00:00:00"],
    [(3 * 86_400 + 2 * 3600 + 3 * 60 + 4) * 1000 + 999, "3d 02:03:04"],
  ])("%i ms left reads %j", (ms, text) => {
    expect(shopTimeLeft(1_000_000 + ms, 1_000_000)).toBe(text);
  });

  it("writes the expiry as day, month and time", () => {
    expect(expiryDate(new Date(2026, 11, 17, 9, 5).getTime())).toBe("17 December at 09:05");
  });

  it("lists a bundle's contents with counts above one and noted items", () => {
    const items = [
      { obj: 1, count: 1500, name: "Raw trout", noted: true, cosmetic: false, iconUrl: null },
      { obj: 2, count: 1, name: "Wayfarer boots", noted: false, cosmetic: true, iconUrl: null },
      { obj: 3, count: 1, name: "Pine logs", noted: true, cosmetic: false, iconUrl: null },
    ];
    expect(bundleText(items)).toBe("1,500 x Raw trout (noted), Wayfarer boots, Pine logs (noted)");
  });

  it.each([
    [false, null, "Swap all your cards for a fresh set for 250 tokens?\nYour current offers are gone for good. You can re-roll once per shop."],
    [true, 1_000_000 + 3_661_000, "Swap all your cards for a fresh set for 250 tokens?\nYour current offers are gone for good (what you already bought stays yours). You can re-roll once per shop: new offers come in 01:01:01."],
  ])("re-roll question (bought %s, end %s)", (bought, end, text) => {
    expect(rerollBody(250, bought, end, 1_000_000)).toBe(text);
  });
});

const h = pageHarness();

const cardJson = { slot: 1, revealed: true, tier: "uncommon", title: "Emberglow cape", list_tokens: 1400, percent_off: 30, price_tokens: 980, cosmetic: { icon_url: "/c.png" } };
const shop = (): MyShop => ({ endsAt: Date.now() + 3_590_000, cards: [shopCard({ slot: 0 }), shopCard(cardJson)] });

describe("the shop's actions", () => {
  beforeEach(() => {
    h.core.page.store.update({
      session: { signedIn: true, username: "Wren", avatarUrl: null, lastProfile: null },
      profiles: [
        { login_username: "wrenna", display_name: "Wrenna", account_id: 101 },
        { login_username: "thistle", display_name: "Thistlewick", account_id: 102 },
      ],
      profile: "wrenna",
      tokens: 5000,
      paidTokens: 100,
      myShop: shop(),
      myShopLoad: "loaded",
      myShopReroll: { enabled: true, priceTokens: 250, used: false },
    });
    h.api.routes.set("GET /auth/v2/my-shop", () => ({ json: { enabled: true, ends_at: null, cards: [{ slot: 0 }, { slot: 1 }] } }));
    h.api.routes.set("GET /auth/v2/my-shop/reroll", () => ({ json: { enabled: true, price_tokens: 250, used: true } }));
  });

  const dialog = () => h.core.page.store.get().dialog;
  const confirm = (picked?: string) => {
    const d = dialog()!;
    h.core.page.closeDialog();
    d.onConfirm?.("", picked ?? d.pick?.value ?? null);
  };
  const shopLoads = () => h.api.hits.filter((h) => h.path === "/auth/v2/my-shop").length;
  const card = () => h.core.page.store.get().myShop!.cards[1]!;

  it("loads the shop once unless forced, only while signed in, and takes a switched-off shop as none", async () => {
    h.core.page.store.update({ myShopLoad: "idle", myShop: null });
    await loadMyShop(h.core.page, false);
    await loadMyShop(h.core.page, false);
    expect(shopLoads()).toBe(1);
    expect(h.core.page.store.get().myShop?.cards).toHaveLength(2);
    h.api.routes.set("GET /auth/v2/my-shop", () => ({ json: { enabled: false } }));
    await loadMyShop(h.core.page, true);
    expect(h.core.page.store.get().myShop).toBeNull();
    h.core.page.store.update({ session: { signedIn: false, username: null, avatarUrl: null, lastProfile: null } });
    await loadMyShop(h.core.page, true);
    expect(shopLoads()).toBe(2);
  });

  it("buys a card for the picked character: the card, the balance, the banner and a toast", async () => {
    h.api.routes.set("POST /auth/v2/my-shop/buy", () => ({ json: { order_id: "o1", tokens: 4020, message: "Emberglow cape is on its way to Thistlewick.", card: { ...cardJson, bought: true } } }));
    buyCard(h.core.page, card());
    expect(dialog()).toMatchObject({ title: "Buy with tokens", confirm: "Buy", pick: { label: "For which character?", value: "wrenna" } });
    expect(dialog()!.pick!.body!("thistle")).toBe(
      "Buy Emberglow cape for 980 tokens (30% off 1,400)?\nIt goes to Thistlewick: straight away if they're in game, else at their next login.",
    );
    confirm("thistle");
    await until(() => h.core.page.store.get().purchase !== null, "the purchase");
    expect(h.api.hits.find((h) => h.path === "/auth/v2/my-shop/buy")?.body).toEqual({ slot: 1, account_id: 102 });
    const s = h.core.page.store.get();
    expect([s.tokens, s.paidTokens, card().bought]).toEqual([4020, 100, true]);
    expect(s.purchase).toEqual({ text: "✓ Emberglow cape is on its way to Thistlewick.", tone: "ok" });
    expect(s.toast?.text).toBe("Emberglow cape is on its way to Thistlewick.");
  });

  it.each([
    ["a 409 with the balance sets it", { status: 409, json: { error: "Not enough tokens.", tokens: 12 } }, 12, 0],
    ["another failure asks the wallet", { status: 500, json: { error: "The shop is busy." } }, 777, 1],
  ])("%s, says why and reloads the shop", async (_name, answer, tokens, walletCalls) => {
    h.api.routes.set("POST /auth/v2/my-shop/buy", () => answer);
    h.api.routes.set("GET /auth/v2/wallet", () => ({ json: { tokens: 777 } }));
    buyCard(h.core.page, card());
    confirm();
    await until(() => dialog()?.title === "My Shop" && shopLoads() === 1, "the failure");
    expect(dialog()?.body).toBe(`That didn't work: ${(answer.json as { error: string }).error}`);
    await until(() => h.core.page.store.get().tokens === tokens, "the balance");
    expect(h.api.hits.filter((h) => h.path === "/auth/v2/wallet")).toHaveLength(walletCalls);
  });

  it.each([
    ["without a chosen character", { profile: null }, "My Shop", "Create or link a character first: purchases are delivered to a character."],
    ["with too few tokens", { tokens: 900 }, "Not enough tokens", "Emberglow cape costs 980 tokens in your shop and you have 900."],
  ])("asks nothing of the server %s", (_name, fields, title, body) => {
    h.core.page.store.update(fields);
    buyCard(h.core.page, card());
    expect(dialog()).toMatchObject({ title, body });
    if (title === "Not enough tokens") {
      confirm();
      expect(h.core.page.store.get().route).toBe("/store/tokens");
    }
    expect(h.api.hits).toHaveLength(0);
  });

  it("re-rolls: the balance, the re-roll used, the shop reloaded and a toast", async () => {
    h.api.routes.set("POST /auth/v2/my-shop/reroll", () => ({ json: { tokens: 4750, paid_tokens: 90, price_tokens: 250 } }));
    reroll(h.core.page, false);
    expect(dialog()).toMatchObject({ title: "Re-roll your shop?", confirm: "Re-roll for 250 tokens" });
    expect(dialog()!.body).toMatch(/^Swap all your cards for a fresh set for 250 tokens\?\nYour current offers are gone for good\. You can re-roll once per shop: new offers come in 00:59:\d\d\.$/);
    confirm();
    await until(() => h.core.page.store.get().toast !== null, "the toast");
    const s = h.core.page.store.get();
    expect(s.toast?.text).toBe("Your shop was re-rolled: fresh cards to reveal!");
    expect([s.tokens, s.paidTokens, s.myShopReroll?.used, s.myShopRerolling]).toEqual([4750, 90, true, false]);
    expect(shopLoads()).toBe(1);
  });

  it("a re-roll refused with 409 names the price and balance from the answer", async () => {
    h.api.routes.set("POST /auth/v2/my-shop/reroll", () => ({ status: 409, json: { error: "Short.", tokens: 120, price_tokens: 500 } }));
    reroll(h.core.page, false);
    confirm();
    await until(() => dialog()?.title === "Not enough tokens", "the refusal");
    expect(dialog()?.body).toBe("A re-roll costs 500 tokens and you have 120.");
    expect(h.core.page.store.get().tokens).toBe(120);
    await until(() => h.api.hits.some((h) => h.path === "/auth/v2/my-shop/reroll" && h.method === "GET"), "the re-roll reloaded");
    expect(shopLoads()).toBe(1);
  });

  it.each([
    ["it is used", { myShopReroll: { enabled: true, priceTokens: 250, used: true } }, false],
    ["there is no re-roll", { myShopReroll: null }, false],
    ["one runs", { myShopRerolling: true }, false],
    ["a show is on", {}, true],
  ])("does nothing when %s", (_name, fields, showOn) => {
    h.core.page.store.update(fields);
    reroll(h.core.page, showOn);
    expect(dialog()).toBeNull();
  });

  it("says a re-roll is out of reach without asking when the balance is short", () => {
    h.core.page.store.update({ tokens: 100 });
    reroll(h.core.page, false);
    expect(dialog()).toMatchObject({ title: "Not enough tokens", body: "A re-roll costs 250 tokens and you have 100.", confirm: "Buy tokens" });
  });
});
