// The launcher's own update in the real window, against a demo server whose feed offers
// a newer launcher. This build has no update signing key, so it could verify no package:
// its check offers nothing, the page installs nothing at start and shows no install
// button, and the settings screen gives the reason in its place.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { byText, openLauncherWindow, stepper, windowTestsMissing } from "./launcherWindow.mjs";

const skip = windowTestsMissing();
let w;

before(async () => {
  if (skip) return;
  w = await openLauncherWindow({ serverArgs: ["--launcher-version", "9.9.9"] });
});

after(async () => {
  if (process.exitCode) console.log(`--- launcher log\n${w ? w.log().split("\n").slice(-40).join("\n") : "(none)"}`);
  await w?.close();
});

const kNoKey = "This launcher build has no update signing key, so it cannot install updates.";

test("a launcher build without an update key offers no update it could not install", { skip: skip ?? false, timeout: 180_000 }, async (t) => {
  const step = stepper(t, () => w);

  await step("settings give the reason where the install button would be", async () => {
    await w.signIn();
    await w.click(`//nav//button[.//span[normalize-space(.)='Settings']]`);
    await w.session.waitFor(byText("span", kNoKey));
    assert.equal((await w.session.find(byText("button", "Install 9.9.9 and restart"))).length, 0);
    assert.equal((await w.session.find(byText("button", "Launcher 9.9.9 ready - restart"))).length, 0);
    await w.shot("launcher-update-no-key.png");
  });

  await step("nothing was installed, at start or since", async () => {
    assert.match(w.log(), /command launcher_update_check answered/);
    assert.doesNotMatch(w.log(), /command launcher_update_install/);
  });
});
