// The personal shop: loading it once (or again when forced), revealing, buying a card
// and the re-roll. Every failed action ends in a dialog and a reload, so the cards
// always end in the server's state.
import { ApiError } from "../api/apiError";
import { buyMyShop, myShop, myShopReroll, revealMyShop, rerollMyShop, type ShopCard } from "../api/myShopCalls";
import { failureText, groupNumber } from "../shell/format";
import type { Page } from "../shell/page";
import { characterName, characters, chosenCharacter } from "./checkout";
import { kNeedsCharacter } from "./checkoutTexts";
import { buyCardBody, rerollBody } from "./myShopTexts";
import { purchaseDone } from "./purchase";
import { refreshWallet, setBalance } from "./wallet";

/** Only while signed in; once per page life unless forced. A failed load may be tried again. */
export async function loadMyShop(page: Page, force: boolean): Promise<void> {
  const s = page.store.get();
  if (!s.session.signedIn) return;
  if (!force && (s.myShopLoad === "loading" || s.myShopLoad === "loaded")) return;
  page.store.update({ myShopLoad: "loading" });
  try {
    const shop = await myShop(page.api);
    page.store.update({ myShop: shop, myShopLoad: "loaded" });
  } catch (e) {
    console.warn("My Shop not loaded:", failureText(e));
    page.store.update({ myShopLoad: "failed" });
  }
}

/** Resolves once no load of the shop is under way. */
function loadSettled(page: Page): Promise<void> {
  return new Promise((resolve) => {
    if (page.store.get().myShopLoad !== "loading") return resolve();
    const stop = page.store.subscribe((s) => {
      if (s.myShopLoad === "loading") return;
      stop();
      resolve();
    });
  });
}

/**
 * The screen's load on every visit. A load already under way (the header's, drawn with
 * the screen) serves the visit: the answer it brings is as fresh, and the server is asked
 * once. Actions that change the shop force a load of their own instead.
 */
export async function loadMyShopForVisit(page: Page): Promise<void> {
  if (page.store.get().myShopLoad === "loading") return loadSettled(page);
  return loadMyShop(page, true);
}

export async function loadReroll(page: Page): Promise<void> {
  try {
    page.store.update({ myShopReroll: await myShopReroll(page.api) });
  } catch (e) {
    console.warn("Re-roll not loaded:", failureText(e));
  }
}

/** A card from an answer takes the place of the card of the same slot. */
export function replaceCard(page: Page, card: ShopCard): void {
  const shop = page.store.get().myShop;
  if (!shop) return;
  page.store.update({ myShop: { ...shop, cards: shop.cards.map((c) => (c.slot === card.slot ? card : c)) } });
}

function failed(page: Page, e: unknown): void {
  page.openDialog({ title: "My Shop", body: `That didn't work: ${failureText(e)}` });
  void loadMyShop(page, true);
}

/** Reveals one card into the state; a failure says so, reloads the shop and answers null. */
export async function revealCard(page: Page, slot: number): Promise<ShopCard | null> {
  try {
    return await revealMyShop(page.api, slot);
  } catch (e) {
    failed(page, e);
    return null;
  }
}

const bodyNumber = (e: unknown, key: string): number | null => {
  const v = e instanceof ApiError ? e.body[key] : undefined;
  return typeof v === "number" && Number.isFinite(v) ? v : null;
};

function notEnough(page: Page, body: string): void {
  page.openDialog({ title: "Not enough tokens", body, confirm: "Buy tokens", onConfirm: () => page.go("/store/tokens") });
}

export function buyCard(page: Page, card: ShopCard): void {
  const chosen = chosenCharacter(page);
  if (!chosen) {
    page.openDialog({ title: "My Shop", body: kNeedsCharacter });
    return;
  }
  const { tokens } = page.store.get();
  if (tokens !== null && tokens < card.priceTokens) {
    notEnough(page, `${card.title} costs ${groupNumber(card.priceTokens)} tokens in your shop and you have ${groupNumber(tokens)}.`);
    return;
  }
  const list = characters(page).length > 0 ? characters(page) : [chosen];
  const byLogin = (login: string | null) => list.find((c) => c.login_username === login) ?? chosen;
  page.openDialog({
    title: "Buy with tokens",
    body: buyCardBody(card, characterName(chosen)),
    pick: {
      label: "For which character?",
      value: chosen.login_username,
      options: list.map((c) => ({ value: c.login_username, label: characterName(c) })),
      body: (login) => buyCardBody(card, characterName(byLogin(login))),
    },
    confirm: "Buy",
    onConfirm: (_input, picked) => void buyPicked(page, card, Number(byLogin(picked).account_id ?? 0)),
  });
}

async function buyPicked(page: Page, card: ShopCard, accountId: number): Promise<void> {
  try {
    const answer = await buyMyShop(page.api, card.slot, accountId);
    if (answer.card) replaceCard(page, answer.card);
    setBalance(page, answer.tokens, answer.paidTokens);
    purchaseDone(page, answer.message);
  } catch (e) {
    const tokens = e instanceof ApiError && e.status === 409 ? bodyNumber(e, "tokens") : null;
    if (tokens !== null) setBalance(page, tokens, null);
    else void refreshWallet(page);
    failed(page, e);
  }
}

/**
 * The re-roll, asked from the screen; `showOn` tells whether a reveal show runs. Nothing
 * happens without a re-roll on offer, once it is used or while one runs.
 */
export function reroll(page: Page, showOn: boolean): void {
  const s = page.store.get();
  const info = s.myShopReroll;
  if (!info || !info.enabled || info.used || s.myShopRerolling || showOn) return;
  const price = info.priceTokens;
  if (s.tokens !== null && s.tokens < price) {
    notEnough(page, `A re-roll costs ${groupNumber(price)} tokens and you have ${groupNumber(s.tokens)}.`);
    return;
  }
  const cards = s.myShop?.cards ?? [];
  page.openDialog({
    title: "Re-roll your shop?",
    body: rerollBody(price, cards.some((c) => c.bought), s.myShop?.endsAt ?? null, Date.now()),
    confirm: `Re-roll for ${groupNumber(price)} tokens`,
    onConfirm: () => void rerollNow(page, price),
  });
}

async function rerollNow(page: Page, price: number): Promise<void> {
  page.store.update({ myShopRerolling: true });
  try {
    const answer = await rerollMyShop(page.api);
    setBalance(page, answer.tokens, answer.paidTokens);
    const info = page.store.get().myShopReroll;
    if (info) page.store.update({ myShopReroll: { ...info, used: true } });
    page.store.update({ myShopRerolling: false });
    await loadMyShop(page, true);
    page.toaster.show("Your shop was re-rolled: fresh cards to reveal!");
  } catch (e) {
    page.store.update({ myShopRerolling: false });
    const tokens = e instanceof ApiError && e.status === 409 ? bodyNumber(e, "tokens") : null;
    if (tokens !== null) {
      setBalance(page, tokens, null);
      notEnough(page, `A re-roll costs ${groupNumber(bodyNumber(e, "price_tokens") ?? price)} tokens and you have ${groupNumber(tokens)}.`);
    } else {
      void refreshWallet(page);
      page.openDialog({ title: "My Shop", body: `That didn't work: ${failureText(e)}` });
    }
    await loadMyShop(page, true);
    await loadReroll(page);
  }
}
