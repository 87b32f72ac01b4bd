// The personal shop in Chromium against the demo server: reveal one card with the full
// show, reveal all in fast mode, buy a card, re-roll once, a second re-roll refused by the
// server, and reveal all in reduced motion without any show. Screenshots mid-reveal at
// 1280x830 and 400 px wide.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { chromiumMissing, launchBrowser } from "./browser.mjs";
import { demoServerMissing, startDemoServer } from "./demoServer.mjs";

const kShots = join(dirname(fileURLToPath(import.meta.url)), "..", "test-results");
const skip = chromiumMissing() ?? demoServerMissing();

async function session(base) {
  const res = await fetch(`${base}/api/auth/account/sign-in`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ username: "Wrenna", password: "frostfall-demo" }),
  });
  const { session: token, account } = await res.json();
  return { token, accountId: account.id };
}

/**
 * Notes what the reveal show and the toasts said, from the first moment: the show moves on
 * by itself, so the test reads what it showed rather than racing it.
 */
function noteShowAndToasts() {
  const seen = { show: false, bangs: [], toasts: [] };
  window.__seen = seen;
  const text = (selector) => document.querySelector(selector)?.textContent?.trim() ?? null;
  new MutationObserver(() => {
    if (document.querySelector(".show")) seen.show = true;
    const next = text(".show-bang .show-next");
    const last = seen.bangs[seen.bangs.length - 1];
    if (next && (!last || last.next !== next || last.stamp !== text(".show-stamp"))) seen.bangs.push({ tier: text(".show-tier"), stamp: text(".show-stamp"), next });
    const toast = text(".toast");
    if (toast && seen.toasts[seen.toasts.length - 1] !== toast) seen.toasts.push(toast);
  }).observe(document, { childList: true, subtree: true, characterData: true });
}

/** A picture of the bang with its animations run to their end (only the picture depends on the show still being on). */
async function shootBang(page, path) {
  await page.waitForFunction(() => [...document.querySelectorAll(".show img")].every((img) => img.complete)).catch(() => {});
  await page.screenshot({ path, animations: "disabled" });
}

/** Moves a bang on when one is shown; the show may already have moved on by itself. */
const clickShow = (page) => page.evaluate(() => document.querySelector(".show-bang")?.click());

describe("my shop on the demo server", { skip: skip ?? false }, () => {
  let server;
  let browser;
  let login;
  before(async () => {
    mkdirSync(kShots, { recursive: true });
    server = await startDemoServer();
    browser = await launchBrowser();
    login = await session(server.base);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function openShop({ width = 1280, reduced = false } = {}) {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width, height: 830 });
    if (reduced) await page.emulateMedia({ reducedMotion: "reduce" });
    await page.addInitScript(
      ([t, id]) => {
        localStorage.setItem("vexmoor.session", t);
        localStorage.setItem(`vexmoor.creatorAsked.${id}`, "1");
      },
      [login.token, login.accountId],
    );
    await page.addInitScript(noteShowAndToasts);
    await page.goto(`${server.base}/#/store/my-shop`);
    await page.getByRole("heading", { name: "Your Shop" }).waitFor();
    return page;
  }
  const back = (page, n) => page.getByRole("button", { name: `Mystery discount ${n}: reveal` });
  const faces = (page) => page.locator(".shop-face");
  const header = (page) => page.locator(".header-right button", { hasText: "My Shop" });

  test("reveal one, reveal all, buy, re-roll once; a second re-roll is refused", async () => {
    const page = await openShop();
    // Opened before the re-roll, this page still offers it afterwards.
    const stale = await openShop({ width: 400 });
    try {
      await back(page, 4).waitFor();
      assert.equal(await header(page).locator(".chip").innerText(), "4");

      // One card: charge, then the bang with its tier, the stamp and the line to go on.
      await back(page, 1).click();
      await page.locator(".show-bang").waitFor();
      await shootBang(page, join(kShots, "myshop-reveal-1280x830.png"));
      await clickShow(page);
      await page.locator(".show").waitFor({ state: "detached" });
      const [one] = await page.evaluate(() => window.__seen.bangs);
      assert.match(one.stamp, /^-\d+%$/);
      assert.match(one.tier, /^(Common|Uncommon|Rare!)$/);
      assert.equal(one.next, "Click anywhere to continue");
      assert.equal(await faces(page).count(), 1);
      assert.equal(await header(page).locator(".chip").innerText(), "3");

      // All the others, in fast mode, one after another by themselves: the first says two more are to go.
      await page.getByRole("button", { name: "Reveal all" }).click();
      await page.locator(".show").waitFor();
      await page.locator(".show").waitFor({ state: "detached", timeout: 60_000 });
      const bangs = await page.evaluate(() => window.__seen.bangs.slice(1).map((b) => b.next));
      assert.deepEqual(bangs, ["2 more to go · click for the next", "1 more to go · click for the next", "Click anywhere to continue"]);
      assert.equal(await faces(page).count(), 4);
      assert.equal(await header(page).locator(".chip").count(), 0);
      assert.equal(await page.getByRole("button", { name: "Reveal all" }).count(), 0);

      // Buy the first card that needs no rank, for the chosen character.
      const card = faces(page).filter({ hasNot: page.locator(".shop-rank") }).first();
      const title = (await card.locator(".shop-title").innerText()).trim();
      await card.getByRole("button", { name: "Buy" }).click();
      const buy = page.getByRole("dialog", { name: "Buy with tokens" });
      assert.match(await buy.locator(".dialog-body").innerText(), new RegExp(`^Buy ${title.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")} for [\\d,]+ tokens \\(\\d+% off [\\d,]+\\)\\?\\nIt goes to Wrenna of Hollowmere: straight away if they're in game, else at their next login\\.$`));
      await buy.getByRole("button", { name: "Buy" }).click();
      await page.getByText(`✓ ${title} is on its way to Wrenna of Hollowmere.`).waitFor();
      await card.getByText("Bought").waitFor();

      // The one re-roll of this shop: the bought card stays bought, the others go.
      await page.getByRole("button", { name: /^Re-roll/ }).click();
      const ask = page.getByRole("dialog", { name: "Re-roll your shop?" });
      assert.match(await ask.locator(".dialog-body").innerText(), /^Swap all your cards for a fresh set for 250 tokens\?\nYour current offers are gone for good \(what you already bought stays yours\)\. You can re-roll once per shop: new offers come in \d+d \d\d:\d\d:\d\d\.$/);
      await ask.getByRole("button", { name: "Re-roll for 250 tokens" }).click();
      await page.getByRole("button", { name: "Re-roll used" }).waitFor();
      assert.equal(await page.getByRole("button", { name: "Re-roll used" }).isDisabled(), true);
      await back(page, 4).waitFor();
      assert.equal(await faces(page).count(), 0);
      assert.ok((await page.evaluate(() => window.__seen.toasts)).includes("Your shop was re-rolled: fresh cards to reveal!"));

      // The other page still offers the re-roll: the server refuses it, and the page catches up.
      await stale.getByRole("button", { name: /^Re-roll/ }).click();
      await stale.getByRole("dialog", { name: "Re-roll your shop?" }).getByRole("button", { name: "Re-roll for 250 tokens" }).click();
      const refused = stale.getByRole("dialog", { name: "My Shop" });
      assert.equal(await refused.locator(".dialog-body").innerText(), "That didn't work: You already re-rolled this shop. New offers bring a new re-roll.");
      await refused.getByRole("button", { name: "OK" }).click();
      await stale.getByRole("button", { name: "Re-roll used" }).waitFor();

      // Mid-reveal in the narrow browser layout.
      await back(stale, 1).click();
      await stale.locator(".show-bang").waitFor();
      await shootBang(stale, join(kShots, "myshop-reveal-400.png"));
      await clickShow(stale);
      await stale.locator(".show").waitFor({ state: "detached" });
    } finally {
      await page.close();
      await stale.close();
    }
  });

  test("reduced motion: reveal all turns the cards in place, with no show", async () => {
    const page = await openShop({ reduced: true });
    try {
      const down = await page.locator(".shop-back").count();
      assert.ok(down > 1, "face-down cards left after the re-roll");
      await page.getByRole("button", { name: "Reveal all" }).click();
      await page.locator(".shop-back").first().waitFor({ state: "detached" });
      await page.waitForFunction(() => document.querySelectorAll(".shop-face").length === 4);
      assert.equal(await page.evaluate(() => window.__seen.show), false);
    } finally {
      await page.close();
    }
  });
});
