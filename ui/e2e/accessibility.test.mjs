// Every screen and dialog of the page checked by axe-core (WCAG 2.1 A and AA) in Chromium
// against the demo server: one browser, one page, walked by the page's own navigation.
// A serious or critical finding fails, and so does an endless animation left running when
// the system asks for reduced motion; axe's other findings are listed in the output.
import assert from "node:assert/strict";
import { dirname, join } from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { axeViolations, describeViolations, kBlocking, motionInReducedMotion } from "./axe.mjs";
import { chromiumMissing } from "./browser.mjs";
import { demoInChromium, demoServerMissing, launcherSession } from "./demoServer.mjs";
import { stepNow, totp } from "./totp.mjs";

const kShots = join(dirname(fileURLToPath(import.meta.url)), "..", "test-results");
const skip = chromiumMissing() ?? demoServerMissing();

/** Spends the sample account's tokens on rune pouches until fewer than one pouch's price is left. */
async function spendDown(base, session) {
  const call = async (method, path, body) => {
    const res = await fetch(`${base}/api${path}`, {
      method,
      headers: { authorization: `Bearer ${session}`, "content-type": "application/json" },
      body: body && JSON.stringify(body),
    });
    const answer = await res.json();
    assert.equal(res.status, 200, JSON.stringify(answer));
    return answer;
  };
  const character = (await call("GET", "/auth/profiles")).profiles[0].account_id;
  const kPouch = 20;
  const kMostAtOnce = 100;
  let { tokens } = await call("GET", "/auth/v2/wallet");
  while (tokens >= kPouch) {
    const quantity = Math.min(kMostAtOnce, Math.floor(tokens / kPouch));
    ({ tokens } = await call("POST", "/auth/v2/store/buy", { product_id: "rune-pouch", account_id: character, quantity }));
  }
}

describe("accessibility of every screen on the demo server", { skip: skip ?? false }, () => {
  const demo = demoInChromium();

  test("axe finds nothing serious or critical on any screen or dialog, and nothing loops in reduced motion", async () => {
    const page = await demo.browser.context.newPage();
    // The walk runs beside the other suites: a screen on a busy machine may take longer than
    // Playwright's 30 s to show, so every wait gets a wider bound (still a wait for a condition).
    page.setDefaultTimeout(90_000);
    const player = `Aster${Date.now() % 100000}`;
    const password = "lantern-hollow-42";
    const blocking = [];
    const others = [];
    const nav = (name) => page.getByRole("navigation", { name: "Main" }).getByRole("button", { name, exact: true });
    const dialog = (name) => page.getByRole("dialog", { name });
    // Every card face up. The shop drawn anew in reduced motion turns them in place, without
    // the show: the screen reads the preference as it is drawn, so nothing races its change.
    const revealWholeShop = async () => {
      await page.emulateMedia({ reducedMotion: "reduce" });
      await page.getByRole("button", { name: "Back to the store" }).click();
      await page.locator(".header-right button", { hasText: "My Shop" }).click();
      await page.getByRole("button", { name: "Reveal all" }).click();
      await page.getByRole("button", { name: /^Mystery discount \d+: reveal$/ }).first().waitFor({ state: "detached" });
      assert.equal(await page.locator(".show").count(), 0, "no reveal show in reduced motion");
      await page.emulateMedia({ reducedMotion: "no-preference" });
    };
    const check = async (screen) => {
      const found = await axeViolations(page);
      blocking.push(...describeViolations(screen, found.filter((v) => kBlocking.has(v.impact))));
      others.push(...describeViolations(screen, found.filter((v) => !kBlocking.has(v.impact))));
      blocking.push(...(await motionInReducedMotion(page)).map((m) => `${screen} / moves in reduced motion: ${m}`));
    };
    try {
      // Signed out: the sign-in screens, then a new account made secure with two-factor.
      await page.goto(`${demo.server.base}/`);
      await page.getByRole("button", { name: "Sign in with Vexmoor account" }).waitFor();
      await check("sign-in: choose");
      await page.getByRole("button", { name: "Create an account" }).click();
      await page.getByLabel("Password again").waitFor();
      await page.getByLabel("Username (3 to 12 letters, numbers, spaces)").fill(player);
      await page.getByLabel("Password (at least 8 characters)").fill("short12");
      await page.getByLabel("Password again").fill("short12");
      await page.getByRole("button", { name: "Create account" }).click();
      // A refused form is said at once.
      await page.getByRole("alert").filter({ hasText: "Passwords must be at least 8 characters long." }).waitFor();
      await check("sign-in: register, refused");
      await page.getByLabel("Password (at least 8 characters)").fill(password);
      await page.getByLabel("Password again").fill(password);
      await page.getByRole("button", { name: "Create account" }).click();
      await page.getByRole("heading", { name: "Your recovery codes" }).waitFor();
      await check("sign-in: recovery codes");
      await page.getByRole("button", { name: "I have saved them" }).click();
      await dialog("Secure your account").waitFor();
      await check("dialog: Secure your account");
      await dialog("Secure your account").getByRole("button", { name: "Set up now" }).click();
      await dialog("Got a creator code?").waitFor();
      await check("dialog: Got a creator code?");
      await dialog("Got a creator code?").getByRole("button", { name: "Skip" }).click();
      await page.getByRole("button", { name: "Set up" }).click();
      await page.getByRole("img", { name: "QR code for your authenticator app" }).waitFor();
      await check("settings: two-factor set-up");
      const secret = await page.locator(".twofa-secret").innerText();
      await page.getByLabel("Code from your authenticator app").fill(totp(secret, stepNow()));
      await page.getByRole("button", { name: "Turn on" }).click();
      await page.getByText("Two-factor authentication is on.").waitFor();
      await check("settings: two-factor backup codes");
      await page.getByRole("button", { name: "I have saved them" }).click();
      await page.getByText("On.", { exact: true }).waitFor();

      await nav("News").click();
      await page.locator(".header .account-btn").click();
      await page.getByRole("menuitem", { name: "Sign out" }).waitFor();
      await check("account menu");
      await page.getByRole("menuitem", { name: "Sign out" }).click();
      await page.getByRole("button", { name: "Sign in with Vexmoor account" }).click();
      await page.getByRole("button", { name: "Forgot password?" }).click();
      await page.getByLabel("Recovery code").waitFor();
      await check("sign-in: recover");
      await page.getByRole("button", { name: "Back" }).click();
      await page.getByLabel("Username").fill(player);
      await page.getByLabel("Password").fill(password);
      await check("sign-in: Vexmoor account");
      await page.getByRole("button", { name: "Sign in", exact: true }).click();
      await page.getByLabel("Authenticator code").waitFor();
      await check("sign-in: code step");
      await page.getByRole("button", { name: "Back" }).click();

      // The sample account from here on.
      await page.getByRole("button", { name: "Sign in with Vexmoor account" }).click();
      await page.getByLabel("Username").fill("Wrenna");
      await page.getByLabel("Password").fill("frostfall-demo");
      await page.getByRole("button", { name: "Sign in", exact: true }).click();
      await dialog("Secure your account").getByRole("button", { name: "Later" }).click();
      // The creator question comes, if at all, once the account's data is in.
      await page.locator(".hdr-btn", { hasText: /^[\d,]+ tokens$/ }).waitFor();
      if ((await dialog("Got a creator code?").count()) > 0) await dialog("Got a creator code?").getByRole("button", { name: "Skip" }).click();
      await page.locator(".home-featured .pc").first().waitFor();
      await page.locator(".charcard").waitFor();
      await check("home");

      // The store: a product open, the buy question, the banner and the toast after it.
      await nav("Store").click();
      await page.getByRole("button", { name: "Perks" }).click();
      await page.locator(".pc", { hasText: "Lamp of Insight" }).getByRole("button", { name: "Lamp of Insight" }).first().click();
      await page.locator(".sd-title", { hasText: "Lamp of Insight" }).waitFor();
      await check("store: a product");
      await page.locator(".sd-buy").click();
      await dialog("Buy with tokens").waitFor();
      await check("dialog: Buy with tokens");
      // The question is the dialog's description, heard with its title.
      const question = await dialog("Buy with tokens").evaluate((d) => document.getElementById(d.getAttribute("aria-describedby"))?.textContent);
      assert.match(question, /^Buy .*Lamp of Insight for [\d,]+ tokens\?/);
      await dialog("Buy with tokens").getByRole("button", { name: "Buy", exact: true }).click();
      // The banner's sentence and the toast are said politely.
      await page.getByRole("status").filter({ hasText: "is on its way to Wrenna" }).first().waitFor();
      await page.getByRole("status").locator(".toast").waitFor();
      await check("store: purchase banner and toast");
      await page.getByRole("button", { name: "Donator benefits" }).click();
      await page.getByRole("dialog", { name: "Donator Benefits" }).waitFor();
      await check("dialog: Donator benefits");
      await page.keyboard.press("Escape");

      // Token packs with the order and the rank projection; the checkout question; bonds.
      await page.locator(".header-right .hdr-btn[title='Buy tokens']").click();
      await page.locator(".pack-card").first().click();
      await page.getByRole("region", { name: "Your order" }).getByText(/^After this, /).waitFor();
      await check("token packs");
      await page.getByRole("region", { name: "Your order" }).getByRole("button", { name: "Checkout" }).click();
      await dialog("Checkout").waitFor();
      await check("dialog: Checkout");
      await dialog("Checkout").getByRole("button", { name: "Cancel" }).click();
      await page.locator(".header-right .hdr-btn", { hasText: /bonds/i }).first().click();
      await page.getByRole("region", { name: "Your order" }).waitFor();
      await check("bonds");

      // The personal shop, mid-reveal.
      await page.locator(".header-right button", { hasText: "My Shop" }).click();
      await page.getByRole("heading", { name: "Your Shop" }).waitFor();
      await check("my shop");
      await page.getByRole("button", { name: "Mystery discount 1: reveal" }).click();
      await page.locator(".show-bang").waitFor();
      await check("my shop: mid-reveal");
      await page.evaluate(() => document.querySelector(".show-bang")?.click());
      await page.locator(".show").waitFor({ state: "detached" });
      await page.getByRole("button", { name: /^Re-roll/ }).click();
      await dialog("Re-roll your shop?").waitFor();
      await check("dialog: Re-roll your shop?");
      // The deal is seeded by account and deal: the sample account's second one holds a bundle.
      await dialog("Re-roll your shop?").getByRole("button", { name: /^Re-roll for / }).click();
      await page.getByText("Your shop was re-rolled: fresh cards to reveal!").waitFor();
      await revealWholeShop();
      const inside = page.getByRole("button", { name: /^Look inside / }).first();
      assert.ok((await inside.count()) > 0, "the sample account's re-rolled shop holds a bundle");
      const bundleTitle = (await inside.getAttribute("aria-label")).replace(/^Look inside /, "");
      await inside.click();
      await dialog(bundleTitle).waitFor();
      await check("dialog: a bundle");
      await dialog(bundleTitle).getByRole("button", { name: "Close" }).click();

      // The account spends its tokens elsewhere while the page still shows the old balance:
      // the store's refusal, then its own "Not enough tokens" once the answer told the balance.
      await spendDown(demo.server.base, await launcherSession(demo.server.base));
      await nav("Store").click();
      await page.getByRole("button", { name: "Perks" }).click();
      await page.locator(".pc", { hasText: "Lamp of Insight" }).getByRole("button", { name: "Lamp of Insight" }).first().click();
      await page.locator(".sd-buy").click();
      await dialog("Buy with tokens").getByRole("button", { name: "Buy", exact: true }).click();
      await dialog("Store").getByText(/^That didn't work: Not enough tokens/).waitFor();
      await check("dialog: Store, refused");
      await dialog("Store").getByRole("button", { name: "OK" }).click();
      await page.locator(".sd-buy").click();
      await dialog("Not enough tokens").waitFor();
      await check("dialog: Not enough tokens, store");
      await dialog("Not enough tokens").getByRole("button", { name: "Cancel" }).click();
      await page.locator(".header-right button", { hasText: "My Shop" }).click();
      await page.getByRole("button", { name: `Look inside ${bundleTitle}` }).click();
      await dialog(bundleTitle).getByRole("button", { name: "Buy" }).click();
      await dialog("Not enough tokens").waitFor();
      await check("dialog: Not enough tokens, my shop");
      await dialog("Not enough tokens").getByRole("button", { name: "Cancel" }).click();

      // News and an article.
      await nav("News").click();
      await page.locator(".news-row").first().waitFor();
      await check("news");
      await page.locator(".news-row").nth(1).click();
      await page.locator(".news-body").waitFor();
      await check("news: an article");

      // Hiscores: the podium, then a group.
      await nav("Hiscores").click();
      await page.getByText("Page 1 of 3").waitFor();
      await page.getByRole("group", { name: "Podium" }).waitFor();
      await check("hiscores: podium");
      await page.getByRole("combobox", { name: "Game mode" }).selectOption({ label: "Group Iron" });
      await page.locator(".hs-choice").getByRole("button", { name: "Groups" }).click();
      await page.locator(".hs-group-cell button").first().click();
      await page.locator(".hs-members-of").waitFor();
      await check("hiscores: a group");

      await nav("Vote").click();
      await page.locator(".vote-site").first().waitFor();
      await check("vote");

      await nav("Trading Post").click();
      await page.locator(".tp-table tbody tr").first().waitFor();
      await check("trading post");

      await nav("Friends").click();
      await page.getByText(/^Talking in: /).waitFor();
      // New chat lines arrive in a log, which is said politely.
      await page.getByRole("log").locator(".fc-line").first().waitFor();
      await check("friends: a channel joined");

      // The wiki: the main page, an article, a search.
      await nav("Wiki").click();
      await page.getByRole("heading", { name: "Welcome to the Vexmoor Wiki" }).waitFor();
      await check("wiki: main page");
      await page.locator(".wk-side").getByRole("link", { name: "Hollowmere" }).click();
      await page.locator(".wk-title", { hasText: "Hollowmere" }).waitFor();
      await check("wiki: an article");
      const search = page.locator(".wk-search-field");
      await search.fill("frost");
      await page.getByRole("listbox", { name: "Suggestions" }).getByRole("option", { name: "Search for pages containing frost" }).waitFor();
      await check("wiki: search suggestions");
      await search.press("Enter");
      await page.locator(".wk-results-count").waitFor();
      await check("wiki: search results");

      await nav("Settings").click();
      await page.getByText("Two-factor", { exact: false }).first().waitFor();
      await check("settings");
      await page.getByRole("button", { name: "Link an existing character" }).click();
      await dialog("Link an existing character").waitFor();
      await check("dialog: Link an existing character");
      await dialog("Link an existing character").getByRole("button", { name: "OK" }).click();

      // The narrow layout of a phone's browser: the navigation at the foot, the wiki's menu.
      await page.setViewportSize({ width: 400, height: 830 });
      await nav("Home").click();
      await page.locator(".home-featured .pc").first().waitFor();
      await check("home, 400 px");
      await nav("Store").click();
      await page.locator(".pc").first().waitFor();
      await check("store, 400 px");
      await nav("Wiki").click();
      await page.getByRole("button", { name: "Pages" }).click();
      await page.locator(".wk-side").waitFor();
      await check("wiki menu, 400 px");
    } catch (e) {
      await page.screenshot({ path: join(kShots, "accessibility-failed.png") });
      throw e;
    } finally {
      if (blocking.length > 0) console.log(`# axe, serious and critical:\n${blocking.map((l) => `#   ${l}`).join("\n")}`);
      if (others.length > 0) console.log(`# axe, moderate and minor:\n${others.map((l) => `#   ${l}`).join("\n")}`);
      await page.close();
    }
    assert.deepEqual(blocking, []);
  });
});

if (skip) console.log(`# accessibility page tests skipped: ${skip}`);
