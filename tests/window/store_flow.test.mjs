// The store in the real launcher window, driven through WebKitWebDriver on Xvfb against
// the demo game server: the launcher is told which renders the store wants and draws the
// product it has a render for from its own render store; a player browses a category
// and buys with tokens, and the balance, the banner and the toast follow.
//
// Run: xvfb-run -a node --test tests/window/store_flow.test.mjs  (LAUNCHER=build/vexmoor-launcher)
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { byText, inDialog, openLauncherWindow, stepper, windowTestsMissing } from "./launcherWindow.mjs";

const skip = windowTestsMissing();
let w;

before(async () => {
  if (skip) return;
  w = await openLauncherWindow();
});

after(async () => {
  if (process.exitCode) console.log(`--- launcher log\n${w ? w.log().split("\n").slice(-60).join("\n") : "(none)"}`);
  await w?.close();
});

const kDetailTitle = "//h2[contains(@class,'sd-title')]";
const kBalance = "//div[contains(@class,'header-right')]//button[@title='Buy tokens']";
const card = (title) => `//div[contains(@class,'pc')][.//div[contains(@class,'pc-title')][normalize-space(.)='${title}']]`;

test("a player browses the store and buys with tokens in the launcher window", { skip: skip ?? false, timeout: 240_000 }, async (t) => {
  const step = stepper(t, () => w);

  await step("signs in and opens the store", async () => {
    await w.signIn();
    await w.click("//nav//button[normalize-space(.)='Store']", 30_000);
    await w.untilText(kDetailTitle, "Frostbrand dagger");
  });

  await step("tells the launcher which renders it wants and shows the launcher's own", async () => {
    const wanted = join(w.home, "items", "wanted.txt");
    const lines = await w.session.until("the wanted renders written", async () => existsSync(wanted) && readFileSync(wanted, "utf8").split("\n"));
    assert.ok(lines.includes("4151 376"), lines.join("|"));
    assert.ok(lines.includes("4160 -1"), lines.join("|"));
    // The dagger's icon comes from the launcher's render store (a server default it fetched), not the page.
    const picture = "//div[contains(@class,'sd-pic')]//img";
    const src = await w.session.until("the dagger's picture", async () => {
      const [img] = await w.session.find(picture);
      return img && (await img.property("src"));
    });
    assert.doesNotMatch(src, /^(blob:|https?:)/, src);
    assert.ok(existsSync(join(w.home, "defaults", "4151", "icon", "info.json")), "the server's default render is stored");
    await w.shot("store-window.png");
  });

  await step("buys five lamps with tokens: the balance, the banner and the toast follow", async () => {
    const before = Number((await w.untilText(kBalance, /^[\d,]+ tokens$/)).replace(/\D/g, ""));
    await w.click(byText("button", "Perks"));
    await w.click(`${card("Lamp of Insight")}//button[contains(@class,'pc-slot')]`);
    await w.untilText(kDetailTitle, "Lamp of Insight");
    await w.click("//div[contains(@class,'qp')]//button[normalize-space(.)='5']");
    await w.untilText("//p[contains(@class,'qp-line')]", "5 × 150 = 750 tokens");
    await w.click("//button[contains(@class,'sd-buy')]");
    await w.untilText(inDialog("//p[contains(@class,'dialog-body')]"), /^Buy 5 x Lamp of Insight for 750 tokens\?/);
    const toasts = await w.watchToasts();
    await w.click(inDialog(byText("button", "Buy")));
    const message = "5 x Lamp of Insight is on its way to Wrenna of Hollowmere.";
    await toasts.until(message);
    await w.untilText("//span[contains(@class,'purchase-text')]", `✓ ${message}`);
    await w.untilText(kBalance, `${(before - 750).toLocaleString("en-GB")} tokens`);
    await w.shot("store-window-bought.png");
  });
});
