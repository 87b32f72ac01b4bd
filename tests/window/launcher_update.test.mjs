// The launcher's own update in the real window, against a demo server whose feed offers
// a newer launcher that this build cannot install (no package it could verify): the page
// tries at start, says why in a toast, and offers it again in the header and settings.
// The page's own attempt at start is held at the feed until the test watches for its
// toast, and the test presses the header button only once the page offers it, that is
// once no install runs.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { byText, openLauncherWindow, stepper, windowTestsMissing } from "./launcherWindow.mjs";

const skip = windowTestsMissing();
let w;
let feedAtStart;

before(async () => {
  if (skip) return;
  w = await openLauncherWindow({
    serverArgs: ["--launcher-version", "9.9.9"],
    prepare: (gate) => (feedAtStart = gate.hold(/^\/downloads\/launcher\/latest\.json$/)),
  });
});

after(async () => {
  if (process.exitCode) console.log(`--- launcher log\n${w ? w.log().split("\n").slice(-40).join("\n") : "(none)"}`);
  await w?.close();
});

const kFailure = /^Launcher update failed: \S.*\.$/;
const kHeaderButton = byText("button", "Launcher 9.9.9 ready - restart");
const kOverlay = "//*[normalize-space(.)='Updating the launcher']";

test("a launcher update that cannot be installed is reported and offered again", { skip: skip ?? false, timeout: 180_000 }, async (t) => {
  const step = stepper(t, () => w);

  await step("the install at start fails with a toast that says why", async () => {
    // The page asks for the launcher feed at start, so it is loaded and can be watched.
    await feedAtStart.reached;
    const toasts = await w.watchToasts();
    feedAtStart.release();
    const toast = await toasts.until(kFailure, 60_000);
    console.log(`toast: ${toast}`);
    await w.session.until("the failed install in the log", () => /command launcher_update_install failed/.test(w.log()));
    // The running launcher is left as it was.
    assert.doesNotMatch(w.log(), /Updating the launcher/);
  });

  await step('the header offers "Launcher 9.9.9 ready - restart", which tries again', async () => {
    await w.signIn();
    // The header offers the update only while no install runs: once it shows, whatever
    // the page started by itself has ended, and counting is safe.
    const button = await w.session.waitFor(kHeaderButton, 60_000);
    await w.session.until("no launcher install under way", async () => (await w.session.find(kOverlay)).length === 0);
    const installs = () => (w.log().match(/command launcher_update_install failed/g) ?? []).length;
    const before = installs();
    const toasts = await w.watchToasts();
    await button.click();
    await toasts.until(kFailure);
    await w.session.until("the install the click started", () => installs() > before);
    await w.session.waitFor(kHeaderButton);
    await w.shot("launcher-update-failed.png");
  });

  await step('settings offer "Install 9.9.9 and restart"', async () => {
    await w.click(`//nav//button[.//span[normalize-space(.)='Settings']]`);
    await w.session.waitFor(byText("button", "Install 9.9.9 and restart"));
  });
});
