// The wiki in Chromium against the demo server: the main page from the navigation, an
// article opened at a section by its route, the search as a player types, "Random page"
// and the narrow menu; screenshots wide and at 400 px.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { chromiumMissing, launchBrowser } from "./browser.mjs";
import { demoServerMissing, startDemoServer } from "./demoServer.mjs";

const kShots = process.env.SHOTS_DIR ?? join(dirname(fileURLToPath(import.meta.url)), "..", "test-results");
const skip = chromiumMissing() ?? demoServerMissing();

describe("the wiki on the demo server", { skip: skip ?? false }, () => {
  let server;
  let browser;
  let session;

  before(async () => {
    mkdirSync(kShots, { recursive: true });
    server = await startDemoServer();
    browser = await launchBrowser();
    const r = await fetch(`${server.base}/api/auth/account/sign-in`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ username: "Wrenna", password: "frostfall-demo" }),
    });
    session = (await r.json()).session;
    assert.equal(typeof session, "string");
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function open(route, width = 1280) {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width, height: 830 });
    await page.addInitScript((token) => localStorage.setItem("vexmoor.session", token), session);
    await page.goto(`${server.base}/#${route}`);
    return page;
  }
  const route = (page) => page.evaluate(() => location.hash.slice(1));
  const picturesDrawn = (page) => page.waitForFunction(() => [...document.querySelectorAll(".wk-frame img")].every((i) => i.complete && i.naturalWidth > 0));
  const side = (page) => page.locator(".wk-side");

  test("the main page from the navigation: welcome, numbers, cards and the side navigation; the narrow menu", async () => {
    const page = await open("/home");
    try {
      await page.locator(".navbtn", { hasText: "Wiki" }).click();
      await page.getByRole("heading", { name: "Welcome to the Vexmoor Wiki" }).waitFor();
      assert.equal(await route(page), "/page/wiki");
      assert.deepEqual(await page.locator(".wk-stats > div").allTextContents(), ["Number of articles: 11", "Number of groups: 5", "Last published: 8 December 2026"]);
      assert.deepEqual(await page.locator(".wk-card-title").allInnerTexts(), ["New to Vexmoor", "Your character", "Around the world", "Fighting and bosses", "Events and treasures", "About this wiki", "Did you know?"]);
      assert.deepEqual((await page.locator(".wk-card-kicker").allInnerTexts()).map((t) => t.toLowerCase()), ["3 articles", "2 articles", "3 articles", "1 article", "2 articles", "vexmoor wiki", "vexmoor wiki"]);
      assert.deepEqual(await page.locator(".wk-portlet-title").allInnerTexts(), ["Navigation", "New to Vexmoor", "Your character", "Around the world", "Fighting and bosses", "Events and treasures", "Vexmoor"]);
      // The world status keeps the launcher's own look inside the wiki.
      await page.locator(".wk-launcher", { hasText: "Status:" }).waitFor();
      await picturesDrawn(page);
      await page.screenshot({ path: join(kShots, "wiki-main-1280x830.png") });

      await page.setViewportSize({ width: 400, height: 830 });
      await side(page).waitFor({ state: "hidden" });
      await page.getByRole("button", { name: "Pages" }).click();
      await side(page).waitFor();
      await page.locator(".wk-backdrop").waitFor();
      await page.screenshot({ path: join(kShots, "wiki-menu-400.png") });
      // A press on the dimmed page beside the menu closes it.
      await page.mouse.click(380, 500);
      await side(page).waitFor({ state: "hidden" });
      // Below 760 px of frame only the current tab shows.
      assert.deepEqual(await page.locator(".wk-tab").evaluateAll((tabs) => tabs.filter((t) => t.offsetParent !== null).map((t) => t.textContent)), ["Main Page"]);
      await page.screenshot({ path: join(kShots, "wiki-main-400.png") });

      // The menu's links lead to an article, and the menu closes on the way.
      await page.getByRole("button", { name: "Pages" }).click();
      await side(page).getByRole("link", { name: "Hollowmere" }).click();
      await page.locator(".wk-title", { hasText: "Hollowmere" }).waitFor();
      await side(page).waitFor({ state: "hidden" });
      assert.equal(await route(page), "/page/wiki-hollowmere");
    } finally {
      await page.close();
    }
  });

  test("an article opened at a section by its route, with its infobox, contents and boxes", async () => {
    const page = await open("/page/wiki-skills/wk-training");
    try {
      const heading = page.locator("#wk-training");
      await heading.waitFor();
      // Scrolled so the section shows at the top of the page area, or as near as the page's end allows.
      const where = await heading.evaluate((h) => {
        const area = h.closest(".wk-area");
        const a = area.getBoundingClientRect();
        const b = h.getBoundingClientRect();
        return { scrolled: area.scrollTop, offset: b.top - a.top, inside: b.top >= a.top && b.bottom <= a.bottom, atEnd: Math.abs(area.scrollHeight - area.clientHeight - area.scrollTop) < 2 };
      });
      assert.ok(where.scrolled > 0 && where.inside && (where.offset < 40 || where.atEnd), JSON.stringify(where));
      assert.equal(await page.locator(".wk-crumbs").innerText(), "Main page › Your character › Skills");
      assert.deepEqual(await page.locator(".wk-toc li").allInnerTexts(), ["Combat skills", "Gathering skills", "Production skills", "Training", "Ranks"]);
      assert.deepEqual(await page.locator(".wk-infobox-rows th").allInnerTexts(), ["Skills", "Highest level", "Total level", "Ranked on"]);
      assert.match(await page.locator(".wk-footer").innerText(), /^This page was last published on 24 November 2026\. Written by the Vexmoor team\.$/);

      // The contents scroll smoothly to a section; "hide" holds on the next article.
      await page.locator(".wk-toc").getByRole("link", { name: "Combat skills" }).click();
      await page.waitForFunction(() => {
        const h = document.getElementById("wk-combat");
        return h && Math.abs(h.getBoundingClientRect().top - h.closest(".wk-area").getBoundingClientRect().top) < 40;
      });
      await page.getByRole("button", { name: "hide" }).click();
      await page.locator(".wk-toc-head", { hasText: "Contents [show]" }).waitFor();

      await page.goto(`${server.base}/#/page/wiki-ice-wyrm`);
      await page.locator(".wk-title", { hasText: "Ice Wyrm" }).waitFor();
      await picturesDrawn(page);
      await page.screenshot({ path: join(kShots, "wiki-article-1280x830.png") });
      await page.setViewportSize({ width: 400, height: 830 });
      await page.locator(".wk-pages").waitFor();
      await picturesDrawn(page);
      await page.screenshot({ path: join(kShots, "wiki-article-400.png") });
    } finally {
      await page.close();
    }
  });

  test("search suggestions as a player types, the full results and Random page", async () => {
    const page = await open("/page/wiki");
    try {
      await page.getByRole("heading", { name: "Welcome to the Vexmoor Wiki" }).waitFor();
      const field = page.getByRole("combobox", { name: "Search the wiki" });
      await field.click();
      await field.pressSequentially("wyrm", { delay: 30 });
      const list = page.getByRole("listbox", { name: "Suggestions" });
      await list.getByRole("option", { name: /^Search for pages containing wyrm$/ }).waitFor();
      const options = await list.getByRole("option").allInnerTexts();
      assert.equal(options[0], "Ice Wyrm");
      assert.ok(options.some((o) => o.startsWith("Ice Wyrm § ")), options.join(" | "));
      assert.equal(options.at(-1), "Search for pages containing wyrm");
      await page.screenshot({ path: join(kShots, "wiki-search-1280x830.png") });
      await field.press("ArrowDown");
      // A screen reader hears the suggestion the arrow keys picked.
      const picked = await field.getAttribute("aria-activedescendant");
      assert.equal(await page.locator(`#${picked}`).innerText(), "Ice Wyrm");
      await field.press("Enter");
      await page.locator(".wk-title", { hasText: "Ice Wyrm" }).waitFor();
      assert.equal(await route(page), "/page/wiki-ice-wyrm");
      assert.equal(await field.inputValue(), "");

      // A section suggestion opens its article at the section.
      await field.click();
      await field.pressSequentially("ferry", { delay: 30 });
      await list.getByRole("option", { name: /^The Saltmarsh § The ferry/ }).click();
      await page.locator("#wk-ferry").waitFor();
      assert.equal(await route(page), "/page/wiki-saltmarsh/wk-ferry");

      // Enter without a chosen suggestion shows every page that holds the words.
      await field.click();
      await field.pressSequentially("frost", { delay: 30 });
      await field.press("Enter");
      await page.locator(".wk-tab.current", { hasText: "Search results" }).waitFor();
      const count = await page.locator(".wk-results-count").innerText();
      assert.match(count, /^\d+ pages containing “frost”\.$/);
      assert.ok((await page.locator(".wk-result").count()) === Number(count.split(" ")[0]));
      // Pages with the words in their title come first.
      const titles = await page.locator(".wk-result-head a").allInnerTexts();
      assert.deepEqual(titles.slice(0, 2).sort(), ["Frostbrand sword", "Frostfall"]);

      const before = await route(page);
      await side(page).getByRole("button", { name: "Random page" }).click();
      await page.locator(".wk-tab.current", { hasText: "Article" }).waitFor();
      const after = await route(page);
      assert.match(after, /^\/page\/wiki-[a-z0-9-]+$/);
      assert.notEqual(after, before);
    } finally {
      await page.close();
    }
  });
});
