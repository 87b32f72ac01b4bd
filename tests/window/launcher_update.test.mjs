// The launcher's own update in the real window, against a demo server whose feed offers
// a newer launcher that this build cannot install (no package it could verify): the page
// tries at start, says why in a toast, and offers it again in the header and settings.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { byText, openLauncherWindow, stepper, windowTestsMissing } from "./launcherWindow.mjs";

const skip = windowTestsMissing();
let w;

before(async () => {
  if (!skip) w = await openLauncherWindow({ serverArgs: ["--launcher-version", "9.9.9"] });
});

after(async () => {
  if (process.exitCode) console.log(`--- launcher log\n${w ? w.log().split("\n").slice(-40).join("\n") : "(none)"}`);
  await w?.close();
});

const kToast = "//div[contains(@class,'toast')]";
const kFailure = /^Launcher update failed: \S.*\.$/;

test("a launcher update that cannot be installed is reported and offered again", { skip: skip ?? false, timeout: 180_000 }, async (t) => {
  const step = stepper(t, () => w);

  await step("the install at start fails with a toast that says why", async () => {
    const toast = await w.untilText(kToast, kFailure, 60_000);
    console.log(`toast: ${toast}`);
    assert.match(w.log(), /command launcher_update_install failed/);
    // The running launcher is left as it was.
    assert.doesNotMatch(w.log(), /Updating the launcher/);
  });

  await step('the header offers "Launcher 9.9.9 ready - restart", which tries again', async () => {
    await w.signIn();
    const installs = () => w.log().match(/command launcher_update_install failed/g).length;
    const before = installs();
    await w.click(byText("button", "Launcher 9.9.9 ready - restart"), 30_000);
    await w.session.until("a second install", () => installs() > before);
    await w.untilText(kToast, kFailure);
    await w.shot("launcher-update-failed.png");
  });

  await step('settings offer "Install 9.9.9 and restart"', async () => {
    await w.click(`//nav//button[.//span[normalize-space(.)='Settings']]`);
    await w.session.waitFor(byText("button", "Install 9.9.9 and restart"));
  });
});
