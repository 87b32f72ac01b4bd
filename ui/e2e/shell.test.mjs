// The built page in Chromium, in the browser host, against a fixture server.
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { chromiumMissing, launchBrowser } from "./browser.mjs";
import { startFixtureServer } from "./fixtureServer.mjs";
import { encodePng } from "../tools/png.mjs";

const png = (w, h) => ({ body: encodePng(w, h, new Uint8Array(w * h * 4).fill(200)), type: "image/png" });

const kUi = join(dirname(fileURLToPath(import.meta.url)), "..");
const kDist = join(kUi, "dist");
const kShots = join(kUi, "test-results");
const skip = chromiumMissing();

const online = { "GET /api/launcher/status": { body: { players: 12, reboot_seconds: null } } };
const signedIn = () => localStorage.setItem("vexmoor.session", "t0k3n");

describe("page in the browser host", { skip: skip ?? false }, () => {
  let browser;
  before(async () => {
    mkdirSync(kShots, { recursive: true });
    browser = await launchBrowser();
  });
  after(async () => browser?.close());

  async function open(routes, { init, size, hash = "" } = {}) {
    const server = await startFixtureServer(kDist, routes);
    const page = await browser.context.newPage();
    if (size) await page.setViewportSize(size);
    if (init) await page.addInitScript(init);
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(`${server.base}/${hash}`);
    return {
      page,
      server,
      errors,
      async close() {
        await page.close();
        await server.close();
      },
    };
  }

  test("signed out, the page boots into the sign-in screen", async () => {
    const t = await open(online);
    try {
      await t.page.getByText("Welcome to Vexmoor").waitFor();
      assert.ok(await t.page.getByRole("button", { name: "Sign in with Discord" }).isVisible());
      assert.equal(await t.page.evaluate(() => document.documentElement.classList.contains("web")), true);
      // Without "?chrome" the browser host has no window and no title bar.
      assert.equal(await t.page.locator(".titlebar").count(), 0);
      await t.page.screenshot({ path: join(kShots, "signin-1280x830.png") });
      assert.deepEqual(t.errors, []);
    } finally {
      await t.close();
    }
  });

  test("signed in, the home shows the world status from the server", async () => {
    const t = await open(online, { init: signedIn });
    try {
      await t.page.getByText("12 players online").waitFor();
      assert.ok(await t.page.locator(".header .world .green", { hasText: "Online" }).isVisible());
      assert.equal(await t.page.locator(".navbtn").count(), 8);
      assert.equal(await t.page.locator(".navbtn.selected").innerText(), "Home");
      await t.page.waitForFunction(() => [...document.images].every((i) => i.complete));
      await t.page.screenshot({ path: join(kShots, "home-1280x830.png") });
      assert.deepEqual(t.errors, []);
    } finally {
      await t.close();
    }
  });

  test("a server that does not answer its status shows Offline, and only that it cannot be reached", async () => {
    const t = await open({ "GET /api/launcher/status": { status: 503, body: "busy", type: "text/plain" } }, { init: signedIn });
    try {
      await t.page.getByText("Can't reach the server").first().waitFor();
      assert.ok(await t.page.locator(".header .world .red", { hasText: "Offline" }).isVisible());
    } finally {
      await t.close();
    }
  });

  test("navigation follows the address fragment both ways", async () => {
    const t = await open(online, { init: signedIn });
    try {
      await t.page.getByRole("navigation", { name: "Main" }).getByRole("button", { name: "Store" }).click();
      assert.match(t.page.url(), /#\/store$/);
      assert.equal(await t.page.locator(".navbtn.selected").innerText(), "Store");
      await t.page.evaluate(() => (location.hash = "#/page/wiki-skills/training"));
      await t.page.waitForFunction(() => document.querySelector(".navbtn.selected")?.textContent === "Wiki");
      await t.page.goBack();
      await t.page.waitForFunction(() => document.querySelector(".navbtn.selected")?.textContent === "Store");
      await t.page.evaluate(() => (location.hash = "#/storefront"));
      await t.page.waitForFunction(() => document.querySelectorAll(".navbtn.selected").length === 0);
    } finally {
      await t.close();
    }
  });

  test("the account menu goes to settings and closes on a press outside", async () => {
    const t = await open(online, { init: signedIn });
    try {
      await t.page.locator(".account-btn").click();
      await t.page.getByText("Choose Option").waitFor();
      await t.page.mouse.click(640, 600);
      await t.page.getByText("Choose Option").waitFor({ state: "detached" });
      await t.page.locator(".account-btn").click();
      await t.page.getByRole("menuitem", { name: "Settings" }).click();
      assert.match(t.page.url(), /#\/settings$/);
      assert.equal(await t.page.locator(".navbtn.selected").innerText(), "Settings");
    } finally {
      await t.close();
    }
  });

  test("a 401 while loading the balance signs the page out with a toast", async () => {
    // The characters come first; an answer without a balance sends the page to the wallet.
    const routes = {
      ...online,
      "GET /api/auth/profiles": { body: { discord: { id: 1, username: "Ash", type: "discord" }, profiles: [] } },
      "GET /api/auth/v2/wallet": { status: 401, body: { error: "Session expired." } },
    };
    const t = await open(routes, { init: () => localStorage.getItem("vexmoor.seen") || (localStorage.setItem("vexmoor.seen", "1"), localStorage.setItem("vexmoor.session", "old")) });
    try {
      await t.page.getByText("Your session ended. Sign in again.").waitFor();
      await t.page.getByRole("button", { name: "Sign in with Discord" }).waitFor();
      assert.equal(await t.page.evaluate(() => localStorage.getItem("vexmoor.session")), null);
      await t.page.evaluate(() => localStorage.removeItem("vexmoor.seen"));
    } finally {
      await t.close();
    }
  });

  test("the balance from the server is shown grouped the British way", async () => {
    const t = await open(
      {
        ...online,
        "GET /api/auth/profiles": { body: { discord: { id: 1, username: "Ash", type: "discord" }, profiles: [] } },
        "GET /api/auth/v2/wallet": { body: { tokens: 1234567, paid_tokens: 5 } },
      },
      { init: signedIn },
    );
    try {
      await t.page.getByText("1,234,567 tokens").waitFor();
    } finally {
      await t.close();
    }
  });

  test("a long character name is cut in the card, and pressing it opens the real drop-down", async () => {
    const long = { login_username: "wren", display_name: "Wrenna the Unhurried Keeper of the Hollowmere Lanterns", stats: { combat_level: 98 } };
    const short = { login_username: "ash", display_name: "Ash" };
    const t = await open(
      {
        ...online,
        "GET /api/auth/profiles": { body: { discord: { id: 1, username: "Wren", type: "vexmoor" }, profiles: [long, short], tokens: 3 } },
      },
      { init: () => (localStorage.setItem("vexmoor.session", "t0k3n"), localStorage.setItem("vexmoor.profile", "wren")) },
    );
    try {
      await t.page.locator(".charcard-cb", { hasText: "Cb 98" }).waitFor();
      const box = await t.page.evaluate(() => {
        const name = document.querySelector(".charcard-pick-name");
        const card = document.querySelector(".charcard").getBoundingClientRect();
        const r = name.getBoundingClientRect();
        const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
        return { cut: name.scrollWidth > name.clientWidth, inside: r.right <= card.right, text: name.textContent, hit: hit?.tagName };
      });
      assert.deepEqual(box, { cut: true, inside: true, text: long.display_name, hit: "SELECT" });
      assert.equal(await t.page.locator(".charcard-pick-name").evaluate((e) => getComputedStyle(e).textOverflow), "ellipsis");
      await t.page.locator(".charcard").screenshot({ path: join(kShots, "charcard-long-name.png") });
      await t.page.getByRole("combobox", { name: "Character" }).selectOption("ash");
      await t.page.locator(".charcard-pick-name", { hasText: /^Ash$/ }).waitFor();
    } finally {
      await t.close();
    }
  });

  test("full mock boots signed in with canned data and asks the server nothing", async () => {
    const t = await open({}, { hash: "?mock" });
    try {
      await t.page.getByText("1,284 players online").waitFor();
      await t.page.getByText("12,450 tokens").waitFor();
      // Pictures (the Wiki entry's sprite) still load from the server; calls do not.
      assert.deepEqual(t.server.hits.filter((h) => h.includes("/api/") && !h.includes("/sprite/")), []);
    } finally {
      await t.close();
    }
  });

  test("mock with ?signedout shows sign-in, and sign-in is simulated", async () => {
    const t = await open({}, { hash: "?mock&signedout" });
    try {
      await t.page.getByRole("button", { name: "Sign in with Discord" }).click();
      await t.page.getByText("1,284 players online").waitFor();
      // Pictures (the Wiki entry's sprite) still load from the server; calls do not.
      assert.deepEqual(t.server.hits.filter((h) => h.includes("/api/") && !h.includes("/sprite/")), []);
    } finally {
      await t.close();
    }
  });

  test("sprite icons grow by a whole factor, uploaded pictures fit 32 px", async () => {
    const ui = {
      nav: [
        { id: "a", label: "Sprite", target: { type: "screen", value: "home" }, icon: { type: "sprite", value: "7" } },
        { id: "b", label: "Upload", target: { type: "screen", value: "vote" }, icon: { type: "upload", value: "big.png" } },
      ],
      strings: {},
    };
    const routes = {
      ...online,
      "GET /api/launcher/v2/ui": { body: ui },
      "GET /api/launcher/v2/sprite/7.png": png(10, 7),
      "GET /api/launcher/v2/ui/media/big.png": png(64, 48),
    };
    const t = await open(routes, { init: signedIn });
    try {
      await t.page.getByRole("button", { name: "Sprite" }).waitFor();
      const sprite = t.page.getByRole("button", { name: "Sprite" }).locator("img");
      await t.page.waitForFunction(() => document.querySelector(".navbtn img.pixel:not(.fit)")?.style.visibility !== "hidden");
      assert.deepEqual(await sprite.evaluate((i) => [i.getBoundingClientRect().width, i.getBoundingClientRect().height]), [30, 21]);
      const upload = t.page.getByRole("button", { name: "Upload" }).locator("img");
      await upload.evaluate((i) => i.decode());
      const box = await upload.evaluate((i) => [i.getBoundingClientRect().width, i.getBoundingClientRect().height, getComputedStyle(i).imageRendering]);
      assert.deepEqual(box, [32, 24, "auto"]);
    } finally {
      await t.close();
    }
  });

  test("a valid server navigation replaces the built-in one and is stored", async () => {
    const ui = {
      nav: [
        { id: "home", label: "Camp", target: { type: "screen", value: "home" }, icon: { type: "builtin", value: "icon_676" } },
        { id: "forum", label: "Forum", target: { type: "url", value: "https://forum.example/" }, icon: { type: "builtin", value: "tab_780" } },
      ],
      strings: { "signin.title": "Hello again" },
    };
    const t = await open({ ...online, "GET /api/launcher/v2/ui": { body: ui } }, { init: signedIn });
    try {
      await t.page.getByRole("button", { name: "Camp" }).waitFor();
      assert.equal(await t.page.locator(".navbtn").count(), 2);
      const stored = await t.page.evaluate(() => JSON.parse(localStorage.getItem("vexmoor.ui") ?? "null"));
      assert.equal(stored?.nav?.[0]?.label, "Camp");
    } finally {
      await t.close();
    }
  });

  test("an invalid server navigation falls back to the built-in one and forgets the stored copy", async () => {
    const storedUi = () => {
      localStorage.setItem("vexmoor.session", "t0k3n");
      localStorage.setItem(
        "vexmoor.ui",
        JSON.stringify({
          nav: [{ id: "x", label: "Stale", target: { type: "screen", value: "home" }, icon: { type: "builtin", value: "icon_676" } }],
          strings: {},
        }),
      );
    };
    const t = await open({ ...online, "GET /api/launcher/v2/ui": { body: { nav: [], strings: {} } } }, { init: storedUi });
    try {
      await t.page.getByRole("button", { name: "Hiscores" }).waitFor();
      assert.equal(await t.page.locator(".navbtn").count(), 8);
      assert.equal(await t.page.evaluate(() => localStorage.getItem("vexmoor.ui")), null);
    } finally {
      await t.close();
    }
  });

  test("on a 400 px phone the navigation sits under the screen as touch-sized items", async () => {
    const t = await open(online, { init: signedIn, size: { width: 400, height: 800 } });
    try {
      await t.page.getByText("12 players online").waitFor();
      const nav = await t.page.locator(".navcol").boundingBox();
      const main = await t.page.locator(".main").boundingBox();
      assert.ok(nav && main && nav.y >= main.y + main.height - 1, "navigation below the main area");
      const heights = await t.page.locator(".navbtn").evaluateAll((els) => els.map((e) => e.getBoundingClientRect().height));
      assert.ok(heights.every((h) => h >= 40), `items at least 40 px high: ${heights}`);
      // The words are out of sight, yet still name the icon buttons.
      const label = await t.page.locator(".navlabel").first().boundingBox();
      assert.ok(label && label.width <= 1 && label.height <= 1, `label out of sight: ${JSON.stringify(label)}`);
      assert.equal(await t.page.getByRole("navigation", { name: "Main" }).getByRole("button", { name: "Home", exact: true }).count(), 1);
      await t.page.waitForFunction(() => [...document.images].every((i) => i.complete));
      await t.page.screenshot({ path: join(kShots, "home-400x800.png") });
      await t.page.evaluate(() => localStorage.removeItem("vexmoor.session"));
    } finally {
      await t.close();
    }
  });

  test("the sign-in screen at 400 px stacks its picture over the form", async () => {
    const t = await open(online, { size: { width: 400, height: 800 } });
    try {
      await t.page.getByText("Welcome to Vexmoor").waitFor();
      const art = await t.page.locator(".signin-art").boundingBox();
      const form = await t.page.locator(".signin-form").boundingBox();
      assert.ok(art && form && art.y + art.height <= form.y + 1);
      assert.equal(Math.round(art.height), 200);
      await t.page.screenshot({ path: join(kShots, "signin-400x800.png") });
    } finally {
      await t.close();
    }
  });
});

if (skip) console.log(`# page tests skipped: ${skip}`);
