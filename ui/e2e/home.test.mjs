// The home, content pages and news of the demo server, in Chromium: the server's "home"
// page with every block drawn, a block that fails alone, the news by id, and the built-in
// home of a server that has neither a home page nor a home record (--home none).
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { chromiumMissing } from "./browser.mjs";
import { demoInChromium, demoServerMissing, startDemoServer } from "./demoServer.mjs";

const kShots = join(dirname(fileURLToPath(import.meta.url)), "..", "test-results");
const skip = chromiumMissing() ?? demoServerMissing();

async function sessionFor(base) {
  const r = await fetch(`${base}/api/auth/account/sign-in`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ username: "Wrenna", password: "frostfall-demo", label: "Linux, test", via: "launcher" }),
  });
  const answer = await r.json();
  assert.equal(typeof answer.session, "string", JSON.stringify(answer));
  return answer.session;
}

/** A signed-in page whose console warnings are kept in `page.warnings`. */
async function signedInPage(browser, base, { width = 1280, height = 830, before: prepare } = {}) {
  const session = await sessionFor(base);
  const page = await browser.context.newPage();
  await page.setViewportSize({ width, height });
  page.warnings = [];
  page.on("console", (m) => m.type() === "warning" && page.warnings.push(m.text()));
  await page.addInitScript((token) => localStorage.setItem("vexmoor.session", token), session);
  if (prepare) await page.addInitScript(prepare);
  return page;
}

const allPicturesLoaded = (page) => page.waitForFunction(() => [...document.images].every((i) => i.complete));

describe("home, content pages and news on the demo server", { skip: skip ?? false }, () => {
  const demo = demoInChromium();
  before(() => mkdirSync(kShots, { recursive: true }));

  test("the server's home page draws every block type, wide and narrow", async () => {
    const page = await signedInPage(demo.browser, demo.server.base);
    try {
      await page.goto(`${demo.server.base}/#/home`);
      const main = page.locator("main");
      // One sign of each block type of the demo home page.
      const kSigns = {
        home_event: ".home-event-label",
        home_play: ".playpanel",
        home_character: ".charcard-cb",
        home_featured: ".home-featured .home-sale-chip",
        countdown: ".blk-countdown-clock",
        status: ".blk-status .world-line",
        "status (short)": ".blk-status-short",
        home_news: ".blk-news .news-row",
        tradingpost: ".blk-tradingpost tbody tr",
        text: ".blk-text .fmt-list li",
        heading: ".blk-heading",
        button: ".blk-btn",
        model: ".blk-model",
        "image (sprite)": ".blk-sprite img[alt='A wisp lantern']",
        "image (media)": "img.blk-picture[alt='The moor at dusk']",
        "image (art)": "img.blk-picture[alt='Raids of the Undying']",
        products: ".blk-products",
        tokenpacks: ".blk-tokenpacks",
        news: ".blk-news .blk-title",
        spacer: ".blk-spacer",
        divider: ".blk-divider",
        panel: ".blk-panel-title",
      };
      for (const [type, selector] of Object.entries(kSigns)) {
        await main.locator(selector).first().waitFor({ state: "attached", timeout: 30_000 }).catch(() => assert.fail(`no ${type} block (${selector})`));
      }
      // Product cards drawn on the home, the store never opened: their styles came with them.
      const card = await main.locator(".home-featured .pc").first().evaluate((c) => ({
        slot: getComputedStyle(c.querySelector(".pc-slot")).position,
        title: getComputedStyle(c.querySelector(".pc-title")).textOverflow,
      }));
      assert.deepEqual(card, { slot: "relative", title: "ellipsis" });
      assert.equal(await main.locator(".home-event-label").innerText(), "Event:");
      assert.match(await main.locator(".home-sale-chip").innerText(), /^Frostfall sale: daggers 25% off · \d+ days left$/);
      assert.match(await main.locator(".blk-countdown-moment").innerText(), /^[A-Z][a-z]{2} \d{1,2} [A-Z][a-z]{2,3}, \d\d:\d\d$/);
      assert.match(await main.locator(".blk-status-short").innerText(), /^● World 1 online$/);
      // The clock ticks by itself: wait for it to show another second.
      const first = await main.locator(".blk-countdown-clock").innerText();
      assert.match(first, /^\d+d \d\d:\d\d:\d\d$/);
      await page.waitForFunction((shown) => document.querySelector(".blk-countdown-clock")?.textContent !== shown, first);
      // The sprite grows by whole steps to the block's scale of 3.
      await page.waitForFunction(() => document.querySelector(".blk-sprite img")?.getAttribute("style")?.includes("width: 48px"));
      await allPicturesLoaded(page);
      await page.screenshot({ path: join(kShots, "home-page-1280x830.png") });
      await main.evaluate((m) => m.scrollTo(0, 700));
      await page.screenshot({ path: join(kShots, "home-page-1280x830-lower.png") });

      await page.setViewportSize({ width: 400, height: 860 });
      await main.evaluate((m) => m.scrollTo(0, 0));
      await page.waitForFunction(() => document.querySelector(".content-row").getBoundingClientRect().width < 400);
      // Columns wrap under each other: every column of the hero row starts at the left.
      const lefts = await main.locator(".content-row").first().locator(".content-col").evaluateAll((cols) => cols.map((c) => Math.round(c.getBoundingClientRect().left)));
      assert.equal(new Set(lefts).size, 1, `columns side by side at 400 px: ${lefts}`);
      await page.screenshot({ path: join(kShots, "home-page-400.png") });
      assert.deepEqual(page.warnings.filter((w) => w.includes("page block left out")), []);
    } finally {
      await page.close();
    }
  });

  test("links of a page's text lead to other pages; a missing page leads back home", async () => {
    const page = await signedInPage(demo.browser, demo.server.base);
    try {
      await page.goto(`${demo.server.base}/#/home`);
      await page.locator("main a.fmt-link", { hasText: "starter guide" }).click();
      await page.locator(".header-title", { hasText: "Getting started" }).waitFor();
      assert.equal(new URL(page.url()).hash, "#/page/getting-started");
      await page.locator(".blk-panel-title", { hasText: "Welcome to Vexmoor" }).waitFor();

      await page.goto(`${demo.server.base}/#/page/nowhere`);
      await page.getByText("This page is not available right now.").waitFor();
      assert.equal(await page.locator(".header-title").innerText(), "Page");
      await page.getByRole("button", { name: "Back to Home" }).click();
      await page.locator(".home-event").waitFor();
      assert.equal(new URL(page.url()).hash, "#/home");
    } finally {
      await page.close();
    }
  });

  test("a block that fails while drawn is left out alone", async () => {
    // A web view whose date formatting cannot name weekdays: only the countdowns need that.
    const page = await signedInPage(demo.browser, demo.server.base, {
      before: () => {
        const Real = Intl.DateTimeFormat;
        Intl.DateTimeFormat = function (locale, options) {
          if (options && options.weekday) throw new RangeError("no weekday names here");
          return new Real(locale, options);
        };
      },
    });
    try {
      await page.goto(`${demo.server.base}/#/home`);
      await page.locator("main .blk-tradingpost tbody tr").first().waitFor();
      await page.locator("main .blk-news .news-row").first().waitFor();
      await page.locator("main .blk-panel-title", { hasText: "Frostfall" }).waitFor();
      assert.equal(await page.locator("main .blk-countdown").count(), 0);
      assert.equal(await page.locator("main .blk-heading", { hasText: "See you on the moor" }).count(), 1);
      assert.ok(page.warnings.some((w) => w.startsWith("page block left out:")), page.warnings.join("\n"));
    } finally {
      await page.close();
    }
  });

  test("the news screen shows the story of the route's id, else the first", async () => {
    const page = await signedInPage(demo.browser, demo.server.base);
    try {
      await page.goto(`${demo.server.base}/#/news/110`);
      await page.locator(".news-title", { hasText: "Bank tabs can now be renamed" }).waitFor();
      assert.match(await page.locator(".news-byline").innerText(), /^\d{1,2} [A-Z][a-z]+ \d{4} · Maren Vell$/);
      assert.equal(await page.locator(".news-row.chosen .news-row-title").innerText(), "Bank tabs can now be renamed");
      assert.match(await page.locator(".news-body").innerText(), /Right-click a bank tab/);
      await allPicturesLoaded(page);
      assert.ok(await page.locator(".news-picture").evaluate((img) => img.naturalWidth > 0));

      await page.goto(`${demo.server.base}/#/news/999`);
      await page.locator(".news-title", { hasText: "Frostfall: the Rimewood opens" }).waitFor();
      await page.locator(".news-row", { hasText: "The Saltmarsh ferry" }).click();
      await page.locator(".news-title", { hasText: "The Saltmarsh ferry waits for its passengers again" }).waitFor();
      assert.equal(new URL(page.url()).hash, "#/news/109");
    } finally {
      await page.close();
    }
  });

  test("a server with neither home page nor home record gets the built-in home from its news (--home none)", async () => {
    const server = await startDemoServer({ args: ["--home", "none"] });
    const page = await signedInPage(demo.browser, server.base);
    try {
      await page.goto(`${server.base}/#/home`);
      const featured = page.getByRole("region", { name: "Featured" });
      await featured.locator(".home-event-label", { hasText: "News:" }).waitFor();
      assert.equal(await featured.locator(".home-event-subtitle").innerText(), "Frostfall: the Rimewood opens");
      assert.equal(await featured.locator(".home-event-art").getAttribute("alt"), "Frostfall: the Rimewood opens key art");
      const side = page.getByRole("region", { name: "Play and news" });
      await side.locator(".playpanel").waitFor();
      await side.locator(".charcard").waitFor();
      await side.getByRole("region", { name: "Trading Post activity" }).waitFor();
      await allPicturesLoaded(page);
      await page.screenshot({ path: join(kShots, "home-built-in-1280x830.png") });
      await featured.getByRole("button", { name: "Read more" }).click();
      await page.locator(".news-title", { hasText: "Frostfall: the Rimewood opens" }).waitFor();
      assert.equal(new URL(page.url()).hash, "#/news/112");
    } finally {
      await page.close();
      await server.close();
    }
  });
});

if (skip) console.log(`# home page tests skipped: ${skip}`);
