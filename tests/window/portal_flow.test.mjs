// The portal's hiscores and friends chat in the real launcher window, driven through
// WebKitWebDriver on Xvfb against the demo game server (whose demo characters talk every
// half second here): the podium (in 3D where the web view has WebGL), a player's log, and
// a chat that carries a line both ways and follows a change of character.
//
// Run: xvfb-run -a node --test tests/window/portal_flow.test.mjs  (LAUNCHER=build/vexmoor-launcher)
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { byText, openLauncherWindow, stepper, windowTestsMissing } from "./launcherWindow.mjs";

const nav = (label) => `//nav//button[.//span[normalize-space(.)='${label}']]`;
const kPlaces = "//*[contains(@class,'hs-place-name')]";
const kChatLine = "//li[contains(@class,'fc-line')]";

const skip = windowTestsMissing();
let w;

before(async () => {
  if (skip) return;
  w = await openLauncherWindow({ serverArgs: ["--chat-interval", "0.5"] });
});

after(async () => {
  if (process.exitCode) console.log(`--- launcher log\n${w ? w.log().split("\n").slice(-60).join("\n") : "(none)"}`);
  await w?.close();
});

test("hiscores with the podium and the friends chat in the launcher window", { skip: skip ?? false, timeout: 240_000 }, async (t) => {
  const step = stepper(t, () => w);
  const count = async (xpath) => (await w.session.find(xpath)).length;

  await step("signs in", async () => {
    await w.signIn();
    await w.session.waitFor(nav("Hiscores"));
  });

  await step("the overall board stands its top three on the podium, 2, 1, 3", async () => {
    await w.click(nav("Hiscores"));
    await w.untilText("//*[contains(@class,'hs-pager')]/span", "Page 1 of 3", 30_000);
    const names = await w.session.execute("return [...document.querySelectorAll('.hs-place-name')].map((e) => e.textContent.trim())");
    const table = await w.session.execute("return [...document.querySelectorAll('.hs-table tbody tr td:nth-child(2)')].slice(0, 3).map((e) => e.textContent.trim())");
    assert.deepEqual(names, [table[1], table[0], table[2]]);
    // The models turn in 3D where the web view can draw them; without WebGL the figures stay.
    const webGl = await w.session.execute("return !!document.createElement('canvas').getContext('webgl')");
    if (webGl) {
      await w.session.until("three models drawn", async () => (await count("//div[contains(@class,'hs-figure')]//canvas[contains(@class,'shown')]")) === 3, 90_000);
    } else {
      assert.equal(await count("//img[contains(@class,'hs-figure-pic')]"), 3);
    }
    console.log(`podium in the window: ${webGl ? "3D" : "pictures (no WebGL)"}`);
    await w.shot("portal-hiscores-podium.png");
  });

  await step("a player from the search: their activity log shows items by their own icons", async () => {
    await w.type("//input[@aria-label='Look up a player']", "wrenna\uE007");
    await w.untilText("//h2[contains(@class,'hs-heading')]", "Wrenna");
    await w.click(byText("button", "Activity log"));
    await w.session.waitFor("//td[contains(@class,'hs-when')]", 30_000);
    await w.session.until("every item's icon drawn", async () => (await count("//span[@data-icon='loading']")) === 0, 60_000);
    assert.ok((await count("//span[@data-icon='shown']/img")) > 0);
    assert.equal(await count("//span[@data-icon='none']"), 0);
    await w.shot("portal-hiscores-activity.png");
    await w.click(byText("button", "Back"));
    await w.session.waitFor(kPlaces);
  });

  await step("friends chat: a line sent from the launcher comes back, and the channel talks", async () => {
    await w.click(nav("Friends"));
    await w.untilText("//section[contains(@class,'fc-chat')]//h2", "Talking in: Moorfolk", 30_000);
    const before = await count(kChatLine);
    await w.session.until("a demo character's line", async () => (await count(kChatLine)) > before);
    await w.type("//input[contains(@class,'fc-input')]", "hello from the window");
    await w.click(byText("button", "Send"));
    await w.session.waitFor(`${kChatLine}[contains(normalize-space(.), 'Wrenna: hello from the window')]`);
    await w.session.waitFor(`${kChatLine}[contains(normalize-space(.), 'Hello Wrenna, welcome in!')]`);
    assert.equal(await (await w.session.waitFor("//input[contains(@class,'fc-input')]")).property("value"), "");
    await w.shot("portal-friends-chat.png");
  });

  await step("talking as another character joins as them", async () => {
    const pick = "//select[@aria-label='Talk as']";
    await w.click(pick);
    await w.click(`${pick}/option[normalize-space(.)='Thistlewick']`);
    await w.session.waitFor("//li[contains(@class,'fc-member')][.//span[normalize-space(.)='Thistlewick']]", 30_000);
    await w.untilText("//label[contains(@class,'fc-send-label')]/span", "Thistlewick:");
    await w.untilText("//section[contains(@class,'fc-chat')]//h2", "Talking in: Moorfolk");
  });
});
