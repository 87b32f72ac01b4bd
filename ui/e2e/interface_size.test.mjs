// The interface size in Chromium, in the launcher host over a scripted core against the
// demo server: Ctrl + plus, minus and 0 step it and store it through settings_set while
// the web view's own zoom stays at 1, and at 150 % in the default window (1280x830) no
// screen is cut off. Screenshots of every screen at 150 %.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { chromiumMissing } from "./browser.mjs";
import { demoInChromium, demoServerMissing, launcherSession } from "./demoServer.mjs";
import { bridgeScript, scriptedCore } from "./launcherCore.mjs";
import { cutOff } from "./layout.mjs";

const kShots = join(dirname(fileURLToPath(import.meta.url)), "..", "test-results");
const skip = chromiumMissing() ?? demoServerMissing();
const kReady = { installed: "1.8.3", remote: "1.8.3", upToDate: true, offline: false, runtime: "Java 17", running: false, canPlay: true, message: null, changelog: null };

/** The launcher page signed in as Wrenna, its core keeping the settings it is given. */
async function launcherPage(demo, stored) {
  const page = await demo.browser.context.newPage();
  await page.addInitScript((t) => (window.__token = t), await launcherSession(demo.server.base));
  await page.addInitScript(scriptedCore, kReady);
  await page.addInitScript((settings) => {
    // The core's file: it outlives a reload of the page.
    window.__settings = JSON.parse(sessionStorage.getItem("core.settings") ?? "null") ?? settings;
    window.__saved = [];
    window.__answers.settings_get = () => window.__settings;
    window.__answers.settings_set = ({ settings }) => {
      window.__saved.push(settings.interfaceSize);
      window.__settings = settings;
      sessionStorage.setItem("core.settings", JSON.stringify(settings));
      return null;
    };
  }, stored);
  await page.addInitScript(bridgeScript());
  return page;
}

describe("the interface size", { skip: skip ?? false }, () => {
  const demo = demoInChromium();
  before(() => mkdirSync(kShots, { recursive: true }));

  test("Ctrl + plus, minus and 0 step it, store it, and only the page zooms", async () => {
    const page = await launcherPage(demo, { interfaceSize: 100 });
    const zoom = () => page.evaluate(() => document.documentElement.style.zoom);
    try {
      await page.goto(`${demo.server.base}/#/settings`);
      const select = page.getByRole("combobox", { name: "Interface size" });
      await select.waitFor();
      assert.equal(await select.inputValue(), "100");
      for (const [key, size, z] of [
        ["Control+Equal", 110, "1.1"],
        ["Control+Shift+Equal", 125, "1.25"],
        ["Control+NumpadAdd", 150, "1.5"],
        ["Control+Equal", 150, "1.5"],
        ["Control+Minus", 125, "1.25"],
        ["Control+Digit0", 100, ""],
        ["Control+NumpadSubtract", 90, "0.9"],
        ["Control+Minus", 90, "0.9"],
      ]) {
        await page.keyboard.press(key);
        await page.waitForFunction((s) => document.documentElement.style.zoom === s, z);
        assert.equal(await select.inputValue(), String(size), key);
        assert.equal(await zoom(), z, key);
      }
      // One save per step; none at either end.
      await page.waitForFunction(() => window.__saved.length === 6);
      assert.deepEqual(await page.evaluate(() => window.__saved), [110, 125, 150, 125, 100, 90]);
      // The browser's own zoom never acted.
      assert.equal(await page.evaluate(() => devicePixelRatio), 1);
      // The drop-down sets it as well, and the page reads it at start.
      await select.selectOption("125");
      await page.waitForFunction(() => window.__saved.at(-1) === 125);
      await page.reload();
      await page.waitForFunction(() => document.documentElement.style.zoom === "1.25");
    } finally {
      await page.close();
    }
  });

  test("at 150 % in the default window no screen is cut off", async () => {
    const page = await launcherPage(demo, { interfaceSize: 150 });
    const found = [];
    try {
      await page.setViewportSize({ width: 1280, height: 830 });
      for (const [route, ready] of [
        ["/home", ".playpanel"],
        ["/store", ".sd-title"],
        ["/store/category/perks/item/lamp-of-insight", ".sd-buy"],
        ["/store/tokens", ".header"],
        ["/store/bonds", ".header"],
        ["/store/my-shop", ".header"],
        ["/hiscores", ".hs-side-btn"],
        ["/vote", ".header"],
        ["/market", ".header"],
        ["/news", ".header"],
        ["/friends", ".header"],
        ["/settings", ".set-panel"],
        ["/page/wiki", ".wk-search-field"],
      ]) {
        await page.goto(`${demo.server.base}/#${route}`);
        await page.waitForFunction(() => document.documentElement.style.zoom === "1.5");
        await page.locator(ready).first().waitFor();
        if (route !== "/page/wiki") await page.locator(".hdr-btn", { hasText: "My Shop" }).waitFor();
        await page.evaluate(() => Promise.all([...document.images].map((i) => i.decode().catch(() => {}))));
        for (const problem of await cutOff(page)) found.push(`${route}: ${problem}`);
        await page.screenshot({ path: join(kShots, `size-150-${route.slice(1).replaceAll("/", "-")}.png`) });
      }
      // The visuals question before Play.
      await page.goto(`${demo.server.base}/#/home`);
      await page.locator(".hdr-btn", { hasText: "My Shop" }).waitFor();
      await page.evaluate(() => Promise.all([...document.images].map((i) => i.decode().catch(() => {}))));
      await page.locator(".btn-play").click();
      await page.getByRole("dialog", { name: "Choose your visuals" }).waitFor();
      for (const problem of await cutOff(page)) found.push(`visuals dialog: ${problem}`);
      await page.screenshot({ path: join(kShots, "size-150-visuals.png") });
      assert.deepEqual(found, []);
    } finally {
      await page.close();
    }
  });
});

if (skip) console.log(`# interface size page tests skipped: ${skip}`);
