// The page by the keyboard alone, in Chromium against the demo server: the main road (sign
// in, the store, a purchase with tokens, play) by key presses only, no clicks; and on the
// screens with the most controls, Tab visits every control once, in the document's order,
// and comes round (no trap in the 3D views or the wiki); the personal shop's reveal show by
// the keyboard. Screenshots of the focus rings.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { chromiumMissing } from "./browser.mjs";
import { demoInChromium, demoServerMissing } from "./demoServer.mjs";
import { focusedName, ringShown, tabRound, tabTo } from "./keys.mjs";

const kShots = join(dirname(fileURLToPath(import.meta.url)), "..", "test-results");
const skip = chromiumMissing() ?? demoServerMissing();

async function api(base, path, { token, body } = {}) {
  const res = await fetch(`${base}/api${path}`, {
    method: body ? "POST" : "GET",
    headers: { "content-type": "application/json", ...(token ? { authorization: `Bearer ${token}` } : {}) },
    body: body ? JSON.stringify(body) : undefined,
  });
  return res.json();
}

const focusedText = (page) => page.evaluate(() => document.activeElement?.textContent?.trim() ?? "");

async function ringed(page, what) {
  assert.ok(await ringShown(page), `no focus ring on ${what} (${await focusedName(page)})`);
}

/** Arrows until the focused item reads `text`, at most once round a list of `limit`. */
async function arrowTo(page, text, key = "ArrowDown", limit = 12) {
  for (let i = 0; i < limit && (await focusedText(page)) !== text; i += 1) await page.keyboard.press(key);
  assert.equal(await focusedText(page), text);
}

describe("the keyboard alone", { skip: skip ?? false }, () => {
  const demo = demoInChromium();
  before(() => mkdirSync(kShots, { recursive: true }));

  test("signs in, opens the store, buys with tokens and plays", async () => {
    const { base } = demo.server;
    const wrenna = await api(base, "/auth/account/sign-in", { body: { username: "Wrenna", password: "frostfall-demo" } });
    const accountId = (await api(base, "/auth/profiles", { token: wrenna.session })).profiles[0].account_id;
    const balance = async () => (await api(base, "/auth/v2/wallet", { token: wrenna.session })).tokens;
    const before = await balance();
    const page = await demo.browser.context.newPage();
    // The creator code question is asked once per computer; this computer was asked.
    await page.addInitScript((id) => localStorage.setItem(`vexmoor.creatorAsked.${id}`, "1"), accountId);
    try {
      await page.goto(`${base}/`);
      await page.getByText("Sign in with Vexmoor account").waitFor();

      // The skip link comes first and takes the focus to the form.
      await page.keyboard.press("Tab");
      assert.equal(await focusedText(page), "Skip to content");
      await ringed(page, "the skip link");
      await page.screenshot({ path: join(kShots, "keys-skip-link.png") });
      await page.keyboard.press("Enter");
      assert.equal(await page.evaluate(() => document.activeElement?.id), "content");

      await tabTo(page, "the account sign-in", () => document.activeElement?.textContent === "Sign in with Vexmoor account");
      await ringed(page, "the sign-in button");
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => document.activeElement?.getAttribute("autocomplete") === "username");
      await ringed(page, "the username field");
      await page.keyboard.type("Wrenna");
      await page.keyboard.press("Tab");
      await page.keyboard.type("frostfall-demo");
      await page.keyboard.press("Enter");

      // "Secure your account" takes the focus; Escape is its "Later".
      const secure = page.getByRole("dialog", { name: "Secure your account" });
      await secure.waitFor();
      await page.waitForFunction(() => document.activeElement?.closest("[role=dialog]") !== null);
      assert.equal(await focusedText(page), "Later");
      await page.keyboard.press("Escape");
      await secure.waitFor({ state: "detached" });

      // Back to the navigation, which the arrows walk; Enter opens the store.
      await page.locator(".account-btn").waitFor();
      await tabTo(page, "the navigation", () => document.activeElement?.classList.contains("navbtn"), { back: true });
      assert.equal(await focusedText(page), "Home");
      await ringed(page, "the navigation");
      await arrowTo(page, "Store");
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => location.hash === "#/store");

      // The categories are one stop that the arrows walk: Perks, then the lamp's card.
      await tabTo(page, "the store's categories", () => document.activeElement?.classList.contains("st-cat"));
      assert.equal(await focusedText(page), "Featured");
      await arrowTo(page, "Perks");
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => location.hash === "#/store/category/perks");
      await tabTo(
        page,
        "the lamp's card",
        () => document.activeElement?.classList.contains("pc-slot") && document.activeElement.closest(".pc")?.querySelector(".pc-title")?.textContent === "Lamp of Insight",
      );
      await ringed(page, "a product card");
      await page.keyboard.press("Enter");
      await page.locator(".sd-title", { hasText: "Lamp of Insight" }).waitFor();
      await tabTo(page, "Buy", () => document.activeElement?.classList.contains("sd-buy"), { back: true });
      await ringed(page, "the buy button");
      await page.screenshot({ path: join(kShots, "keys-store-buy.png") });
      await page.keyboard.press("Enter");

      // The question starts on its first control, the character it is for, then Cancel and
      // Buy; Tab goes round inside it; Enter buys.
      const ask = page.getByRole("dialog", { name: "Buy with tokens" });
      await ask.getByText("Buy Lamp of Insight for 150 tokens?").waitFor();
      const character = () => document.activeElement?.tagName === "SELECT";
      assert.ok(await page.evaluate(character), await focusedName(page));
      await ringed(page, "the dialog's character choice");
      await page.keyboard.press("Tab");
      assert.equal(await focusedText(page), "Cancel");
      await page.keyboard.press("Tab");
      assert.equal(await focusedText(page), "Buy");
      await page.keyboard.press("Tab");
      assert.ok(await page.evaluate(character), "Tab stays inside the dialog");
      await page.keyboard.press("Shift+Tab");
      await ringed(page, "the dialog's Buy");
      await page.screenshot({ path: join(kShots, "keys-buy-dialog.png") });
      await page.keyboard.press("Enter");
      await page.locator(".toast", { hasText: "Lamp of Insight is on its way to Wrenna of Hollowmere." }).waitFor();
      assert.equal(await balance(), before - 150);
      // The focus went back to what opened the question.
      await page.waitForFunction(() => document.activeElement?.classList.contains("sd-buy"));

      // Home, and play: the web client opens in a tab of its own.
      await tabTo(page, "the navigation", () => document.activeElement?.classList.contains("navbtn"), { back: true });
      assert.equal(await focusedText(page), "Store", "the navigation's stop is the current screen");
      await page.keyboard.press("Home");
      assert.equal(await focusedText(page), "Home");
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => location.hash === "#/home");
      // The account button, which showed no ring.
      await tabTo(page, "the account button", () => document.activeElement?.classList.contains("account-btn"));
      await ringed(page, "the account button");
      await page.screenshot({ path: join(kShots, "keys-account-button.png") });
      await tabTo(page, "Play", () => document.activeElement?.classList.contains("btn-play"));
      await ringed(page, "the play button");
      await page.screenshot({ path: join(kShots, "keys-play.png") });
      const [game] = await Promise.all([demo.browser.context.waitForEvent("page"), page.keyboard.press("Enter")]);
      // The tab is opened at the key press and sent to the web client after it.
      await game.waitForURL((url) => url.href !== "about:blank");
      assert.equal(game.url(), `${base}/play/`);
      await game.close();
    } finally {
      await page.close();
    }
  });

  test("the personal shop's reveal show holds the focus, moves on with Escape and gives the focus back", async () => {
    const { base } = demo.server;
    const wrenna = await api(base, "/auth/account/sign-in", { body: { username: "Wrenna", password: "frostfall-demo" } });
    const page = await demo.browser.context.newPage();
    await page.addInitScript((t) => localStorage.setItem("vexmoor.session", t), wrenna.session);
    try {
      await page.goto(`${base}/#/store/my-shop`);
      const faceDown = page.locator("button.shop-back");
      await faceDown.first().waitFor();
      const before = await faceDown.count();
      await tabTo(page, "a face-down card", () => document.activeElement?.classList.contains("shop-back"));
      await ringed(page, "a face-down card");
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => document.activeElement?.classList.contains("show"));
      // Each Escape moves a bang on, as a click does; the show ends by itself too.
      for (let i = 0; i < 20 && (await page.locator(".show").count()) > 0; i += 1) await page.keyboard.press("Escape");
      await page.locator(".show").waitFor({ state: "detached" });
      await page.waitForFunction(() => document.activeElement && document.activeElement !== document.body);
      assert.equal(await faceDown.count(), before - 1);
    } finally {
      await page.close();
    }
  });

  test("Tab visits every control once, in reading order, and comes round", async () => {
    const { base } = demo.server;
    const wrenna = await api(base, "/auth/account/sign-in", { body: { username: "Wrenna", password: "frostfall-demo" } });
    const page = await demo.browser.context.newPage();
    await page.addInitScript((t) => localStorage.setItem("vexmoor.session", t), wrenna.session);
    try {
      for (const [route, ready] of [
        ["/home", ".playpanel"],
        ["/store", ".sd-title"],
        ["/hiscores", ".hs-podium"],
        ["/page/wiki", "a.wk-link[href='#/page/wiki-ice-wyrm']"],
        ["/settings", ".set-panel"],
      ]) {
        await page.goto(`${base}/#${route}`);
        await page.locator(ready).first().waitFor();
        // The header's last button to load; the hiscores' boards; the wiki's article beside its menu.
        if (route !== "/page/wiki") await page.locator(".hdr-btn", { hasText: "My Shop" }).waitFor();
        if (route === "/hiscores") await page.locator(".hs-side-btn", { hasText: "Attack" }).waitFor();
        if (route === "/page/wiki") await page.getByText("Welcome to the Vexmoor Wiki").waitFor();
        const { tabbable, visited } = await tabRound(page);
        assert.deepEqual(
          visited,
          Array.from({ length: tabbable }, (_, i) => i),
          `${route}: Tab went ${visited.join(", ")} of ${tabbable} controls`,
        );
      }
    } finally {
      await page.close();
    }
  });
});

if (skip) console.log(`# keyboard page tests skipped: ${skip}`);
