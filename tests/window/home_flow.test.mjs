// The home in the real launcher window, driven through WebKitWebDriver on Xvfb against the
// demo game server with a home record but no home page (--home record), so the launcher
// draws its built-in home: the featured event and products with the sale chip, the play
// panel, the character card and the Trading Post activity.
//
// Run: xvfb-run -a node --test tests/window/home_flow.test.mjs  (LAUNCHER=build/vexmoor-launcher)
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { byText, openLauncherWindow, stepper, windowTestsMissing } from "./launcherWindow.mjs";

const kFeatured = "//*[@role='region'][@aria-label='Featured']";
const kSide = "//*[@role='region'][@aria-label='Play and news']";
const kActivity = `${kSide}//section[@aria-label='Trading Post activity']`;

const skip = windowTestsMissing();
let w;

before(async () => {
  if (skip) return;
  w = await openLauncherWindow({ serverArgs: ["--home", "record"] });
});

after(async () => {
  if (process.exitCode) console.log(`--- launcher log\n${w ? w.log().split("\n").slice(-60).join("\n") : "(none)"}`);
  await w?.close();
});

test("after sign-in the launcher shows a living home", { skip: skip ?? false, timeout: 240_000 }, async (t) => {
  const step = stepper(t, () => w);

  await step("signs in and lands on the built-in home", async () => {
    await w.signIn();
    await w.session.waitFor(kFeatured, 30_000);
    await w.session.waitFor(kSide);
  });

  await step("the featured event and the featured products with the sale chip", async () => {
    await w.untilText(`${kFeatured}//*[contains(@class,'home-event-label')]`, "Event:");
    assert.equal(await w.text(`${kFeatured}//*[contains(@class,'home-event-subtitle')]`), "The Rimewood opens: hunt the Ice Wyrm before the thaw");
    await w.untilText(`${kFeatured}//button[contains(@class,'home-sale-chip')]`, /^Frostfall sale: daggers 25% off · \d+ days left$/);
    const titles = `${kFeatured}//*[contains(@class,'pc-title')]`;
    await w.session.until("four featured products", async () => (await w.session.find(titles)).length === 4);
    // The titles may lie below the window's fold, where the driver reads no text: read the page's own.
    const shown = await Promise.all((await w.session.find(titles)).map(async (e) => (await e.property("textContent")).trim()));
    assert.deepEqual(shown, ["Frostbrand dagger", "Wisp lantern", "Frostfall bundle", "Frostfall battle pass"]);
  });

  await step("the event's picture from the server", async () => {
    const picture = `${kFeatured}//img[contains(@class,'home-event-art')]`;
    assert.equal(await (await w.session.waitFor(picture)).property("alt"), "Frostfall key art");
    await w.session.until("the event's picture loaded", async () => (await (await w.session.waitFor(picture)).property("naturalWidth")) > 0, 30_000);
  });

  await step("the character card and the Trading Post activity", async () => {
    await w.untilText(`${kSide}//*[contains(@class,'charcard-cb')]`, "Cb 98");
    await w.session.until("trades in the activity list", async () => (await w.session.find(`${kActivity}//li`)).length > 0, 30_000);
    const first = await w.text(`${kActivity}//li[1]`);
    assert.match(first, /· (just now|\d+[mhd] ago)$/);
    await w.shot("home-after-sign-in.png");
  });

  await step("the event's button opens its story on the news screen", async () => {
    await w.click(`${kFeatured}${byText("button", "Read the story")}`);
    await w.untilText("//h2[contains(@class,'news-title')]", "Frostfall: the Rimewood opens");
    await w.click(`//nav//button[.//span[normalize-space(.)='Home']]`);
    await w.session.waitFor(kFeatured);
  });
});
