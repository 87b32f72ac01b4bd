// The vote screen and the Trading Post in Chromium against the demo server: a vote on a
// stand-in toplist and the card advancing, the Trading Post's search, and Discord sign-in
// in the browser finishing on the demo server's stand-in. The page's own timers run on
// Playwright's clock, so the tests move time on instead of waiting for it.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { chromiumMissing } from "./browser.mjs";
import { demoInChromium, demoServerMissing } from "./demoServer.mjs";

const kShots = process.env.SHOTS_DIR ?? join(dirname(fileURLToPath(import.meta.url)), "..", "test-results");
const skip = chromiumMissing() ?? demoServerMissing();

describe("vote and Trading Post on the demo server", { skip: skip ?? false }, () => {
  const demo = demoInChromium();
  before(() => mkdirSync(kShots, { recursive: true }));

  const api = async (method, path, body) => {
    const r = await fetch(`${demo.server.base}/api${path}`, {
      method,
      headers: body ? { "content-type": "application/json" } : {},
      body: body ? JSON.stringify(body) : undefined,
    });
    return r.json();
  };
  const session = async (username, password) => (await api("POST", "/auth/account/sign-in", { username, password, label: "Linux, test", via: "launcher" })).session;

  // A page signed in with a token, its timers on a clock the test moves. The clock is the
  // browser context's: each test that stops it lets it run again when it ends.
  async function signedInPage(token, route, watch = () => {}) {
    const page = await demo.browser.context.newPage();
    watch(page);
    await page.clock.install();
    await page.addInitScript((t) => localStorage.setItem("vexmoor.session", t), token);
    await page.goto(`${demo.server.base}/#${route}`);
    return page;
  }

  // Votes as a player does: the toplist opens in a new tab, where the player presses its button.
  async function voteOn(page, toplist) {
    const row = page.locator(".vote-site", { hasText: toplist });
    const opened = demo.browser.context.waitForEvent("page");
    await row.getByRole("button", { name: "Vote" }).click();
    const tab = await opened;
    await tab.getByRole("button", { name: "Vote for Vexmoor" }).click();
    await tab.getByRole("heading", { name: "Thank you for voting" }).waitFor();
    await tab.close();
  }

  test("a vote on a stand-in toplist is counted, and voting on all of them earns the next day", async () => {
    const name = `Voter${Date.now() % 100000}`;
    await api("POST", "/auth/account/register", { username: name, password: "a-long-password-1" });
    const page = await signedInPage(await session(name, "a-long-password-1"), "/vote");
    try {
      // A new account is asked for a creator code first.
      await page.getByRole("dialog", { name: "Got a creator code?" }).getByRole("button", { name: "Skip" }).click();
      await page.locator(".vote-chip", { hasText: "Day 1 of 7" }).waitFor();
      assert.deepEqual(await page.locator(".vote-site .small").allInnerTexts(), ["Not voted yet", "Not voted yet", "Not voted yet"]);
      await page.getByText("Vote on 3 more toplists for Day 1.").waitFor();

      await voteOn(page, "Moorlist Top 100");
      // The card is asked again 20 seconds on.
      await page.clock.runFor(20_000);
      const moorlist = page.locator(".vote-site", { hasText: "Moorlist Top 100" });
      await moorlist.getByText(/^Voted · vote again in 1[12]h \d+m$/).waitFor();
      assert.equal(await moorlist.getByRole("button").count(), 0);
      await page.getByText("1 of 3 toplists voted this round").waitFor();

      await voteOn(page, "Wyrmtop Servers");
      await voteOn(page, "Lantern List");
      await page.clock.runFor(20_000);
      await page.locator(".vote-chip", { hasText: "Day 2 of 7" }).waitFor();
      await page.locator(".vote-chip.green", { hasText: "1 claim waiting" }).waitFor();
      await page.getByText("Type ::vote in game to claim it: Day 1.").waitFor();
      await page.getByText(/^All voted\. Vote again in 1[12]h \d+m\.$/).waitFor();
      const tiles = page.locator(".vote-tile");
      assert.match(await tiles.nth(0).innerText(), /Ready to claim/);
      assert.equal(await tiles.nth(1).evaluate((t) => t.classList.contains("next")), true);
      assert.match(await page.locator(".vote-streak").innerText(), /^Streak: 1 day · vote in 47h \d+m to keep it$/);
    } finally {
      await page.close();
    }
  });

  test("the sample account's card halfway through the week, wide and narrow", async () => {
    const page = await signedInPage(await session("Wrenna", "frostfall-demo"), "/vote");
    try {
      await page.locator(".vote-chip", { hasText: "Day 4 of 7" }).waitFor();
      await page.getByText("Type ::vote in game to claim them all: Days 2 and 3.").waitFor();
      await page.getByText("Vote on 2 more toplists for a bonus of 1 vote point.").waitFor();
      await page.waitForFunction(() => [...document.images].every((i) => i.complete && i.naturalWidth > 0));
      await page.screenshot({ path: join(kShots, "vote-1280x830.png") });
      await page.setViewportSize({ width: 400, height: 830 });
      await page.locator(".vote-tiles").waitFor();
      await page.screenshot({ path: join(kShots, "vote-400.png") });
      // The screen scrolls inside the main area: the toplists and rewards under the card.
      await page.locator(".vote-sites").scrollIntoViewIfNeeded();
      await page.screenshot({ path: join(kShots, "vote-400-toplists.png") });
    } finally {
      await page.close();
    }
  });

  test("the Trading Post lists the market and asks a search once, 250 ms after the last letter", async () => {
    // The offers the page asks for, from its first request on.
    const asked = [];
    const page = await signedInPage(await session("Wrenna", "frostfall-demo"), "/market", (p) =>
      p.on("request", (r) => {
        const url = new URL(r.url());
        if (url.pathname === "/api/launcher/trading-post/offers") asked.push(url.search);
      }),
    );
    try {
      await page.locator(".tp-table tbody tr").nth(39).waitFor();
      assert.deepEqual(asked, ["?kind=all"]);
      await page.waitForFunction(() => [...document.images].every((i) => i.complete));
      await page.screenshot({ path: join(kShots, "market-1280x830.png") });

      // Time stands still while the player types, so nothing may be asked before it moves on.
      await page.clock.pauseAt(Date.now() + 60_000);
      await page.getByRole("searchbox", { name: "Search the Trading Post" }).pressSequentially("whip");
      await page.clock.runFor(249);
      assert.deepEqual(asked, ["?kind=all"]);
      await page.clock.runFor(1);
      const whips = (await api("GET", "/launcher/trading-post/offers?kind=all&q=whip")).offers;
      if (whips.length > 0) await page.locator(".tp-table tbody tr", { hasText: "Thornvine whip" }).first().waitFor();
      else await page.getByText('No offers for "whip".').waitFor();
      assert.deepEqual(asked, ["?kind=all", "?kind=all&q=whip"]);
      assert.ok((await page.locator(".tp-table tbody tr td:first-child").allInnerTexts()).every((item) => /whip/i.test(item)));

      await page.getByRole("searchbox", { name: "Search the Trading Post" }).fill("moon cheese");
      await page.clock.runFor(250);
      await page.getByText('No offers for "moon cheese".').waitFor();

      await page.getByRole("button", { name: "Recent trades" }).click();
      await page.locator(".tp-table tbody tr").nth(39).waitFor();
      assert.deepEqual(await page.locator(".tp-table thead th").allInnerTexts(), ["Item", "Quantity", "Price each", "Seller", "Buyer", "When"]);
      await page.setViewportSize({ width: 400, height: 830 });
      await page.getByRole("button", { name: "Open offers" }).click();
      await page.getByRole("searchbox", { name: "Search the Trading Post" }).fill("");
      await page.clock.runFor(250);
      await page.locator(".tp-table tbody tr").nth(39).waitFor();
      await page.screenshot({ path: join(kShots, "market-400.png") });
      await page.locator(".tp-table").evaluate((t) => (t.closest(".tp-main").scrollLeft = 10_000));
      await page.screenshot({ path: join(kShots, "market-400-right.png") });
    } finally {
      await page.clock.resume();
      await page.close();
    }
  });

  test("Discord sign-in in a browser finishes through the demo server's stand-in", async () => {
    const page = await demo.browser.context.newPage();
    try {
      // Signed out: the other tests' session is gone from this browser.
      await page.goto(`${demo.server.base}/`);
      await page.evaluate(() => localStorage.clear());
      await page.reload();
      const opened = demo.browser.context.waitForEvent("page");
      await page.getByRole("button", { name: "Sign in with Discord" }).click();
      const tab = await opened;
      await tab.getByRole("button", { name: "Authorize" }).click();
      // Discord's stand-in sends the player back to the page, in that tab, which signs in.
      await tab.getByText("Signed in with Discord").waitFor();
      assert.equal(new URL(tab.url()).search, "");
      assert.equal(typeof (await tab.evaluate(() => localStorage.getItem("vexmoor.session"))), "string");
      await tab.close();
    } finally {
      await page.close();
    }
  });
});

if (skip) console.log(`# vote and Trading Post page tests skipped: ${skip}`);
