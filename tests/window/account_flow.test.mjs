// Accounts in the real launcher window (the launcher host: account calls go through
// the core), driven through WebKitWebDriver on Xvfb against the demo game server:
// register and keep the recovery codes, turn two-factor on and remember this computer,
// sign out and back in without a code, then sign in with Discord in the player's
// browser (Chromium, opened by the launcher through $BROWSER).
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { chromiumMissing } from "../../ui/e2e/browser.mjs";
import { byText, field, inDialog, openLauncherWindow, stepper, windowTestsMissing } from "./launcherWindow.mjs";
import { totp } from "../../ui/e2e/totp.mjs";

const kHere = dirname(fileURLToPath(import.meta.url));

const skip = windowTestsMissing() ?? chromiumMissing();
let w;
let browserLog;
let creatorQuestion;

before(async () => {
  if (skip) return;
  browserLog = join(process.env.TMPDIR ?? "/tmp", `vexmoor-browser-${process.pid}.log`);
  w = await openLauncherWindow({
    // A new account is asked for a creator code as soon as its data loads; the question
    // waits behind the dialog shown then, and is held here until the test has answered
    // "Secure your account", so that it comes after it.
    apiThroughGate: true,
    prepare: (gate) => (creatorQuestion = gate.hold(/^\/auth\/v2\/creator-code$/, { method: "GET" })),
    env: {
      BROWSER: `${process.execPath} ${join(kHere, "browser_authorize.mjs")} %s`,
      VEXMOOR_TEST_BROWSER_LOG: browserLog,
    },
  });
});

after(async () => {
  if (process.exitCode) {
    console.log(`--- launcher log\n${w ? w.log().split("\n").slice(-60).join("\n") : "(none)"}`);
    if (browserLog && existsSync(browserLog)) console.log(`--- browser log\n${readFileSync(browserLog, "utf8")}`);
  }
  await w?.close();
});

const kAccountButton = "//button[contains(@class,'account-btn')]";

async function signOut() {
  await w.click(kAccountButton);
  await w.click("//*[@role='menuitem'][normalize-space(.)='Sign out']");
  await w.session.waitFor(byText("button", "Sign in with Vexmoor account"));
}

test("accounts in the launcher window: register, two-factor, a remembered computer, Discord", { skip: skip ?? false, timeout: 240_000 }, async (t) => {
  const step = stepper(t, () => w);
  const name = `Tess${Date.now() % 100000}`;
  const password = "lantern-hollow-42";
  let recoveryCodes = [];

  await step("registers and keeps the recovery codes", async () => {
    await w.click(byText("button", "Create an account"), 60_000);
    await w.type(field("Username (3 to 12 letters, numbers, spaces)"), name);
    await w.type(field("Password (at least 8 characters)"), password);
    await w.type(field("Password again"), password + "\uE007"); // Enter creates the account
    await w.session.waitFor(byText("*", "Your recovery codes"), 30_000);
    const codes = await w.session.find("//ul[contains(@class,'codes')]/li");
    assert.equal(codes.length, 8);
    recoveryCodes = await Promise.all(codes.map(async (c) => (await c.text()).trim()));
    await w.shot("account-recovery-codes.png");
    await w.click(byText("button", "I have saved them"));
    assert.match(w.log(), /command account_auth answered/);
  });

  await step('"Secure your account" leads to the two-factor set-up', async () => {
    await w.click(inDialog(byText("button", "Set up now")));
    // A new account may still name a creator: the question comes once.
    creatorQuestion.release();
    await w.click(inDialog(byText("button", "Skip")));
    await w.click(byText("button", "Set up"));
  });

  await step("turns two-factor on with a code and remembers this computer", async () => {
    const secret = await w.untilText("//code[contains(@class,'twofa-secret')]", /^([A-Z2-7]{4} )*[A-Z2-7]{1,4}$/);
    await w.click("//label[contains(normalize-space(.),'Remember this computer for 30 days')]//input");
    await w.type(field("Code from your authenticator app"), totp(secret));
    await w.click(byText("button", "Turn on"));
    await w.session.waitFor(byText("*", "Two-factor authentication is on."));
    await w.click(byText("button", "I have saved them"));
    await w.untilText("//*[contains(normalize-space(.),'This computer is remembered')][not(*)]", /^This computer is remembered: no code is asked here until it expires\./);
    await w.shot("settings-two-factor-on.png");
    // The demo server's launcher feed offers the version this launcher already is; a
    // build without an update key says that instead.
    await w.session.waitFor(
      "//*[normalize-space(.)='Up to date' or normalize-space(.)='This launcher build has no update signing key, so it cannot install updates.']",
    );
  });

  await step("asks for a code to link an existing character", async () => {
    await w.click(byText("button", "Link an existing character"));
    await w.untilText(inDialog("//div[contains(@class,'dialog-code')]"), /^::discord \S{4,}$/);
    await w.click(inDialog(byText("button", "OK")));
  });

  await step("signs out from settings and back in on the remembered computer without a code", async () => {
    await w.click(byText("button", "Log out"));
    await w.session.waitFor(byText("button", "Sign in with Vexmoor account"));
    await w.click(byText("button", "Sign in with Vexmoor account"));
    await w.type(field("Username"), name);
    await w.type(field("Password"), password + "\uE007");
    await w.session.waitFor(kAccountButton, 30_000);
    assert.equal((await w.session.find(field("Authenticator code"))).length, 0);
    assert.match(await w.text(kAccountButton), new RegExp(`${name}\\s*Vexmoor account`));
  });

  await step("sets a new password with a recovery code", async () => {
    await signOut();
    await w.click(byText("button", "Sign in with Vexmoor account"));
    await w.click(byText("*", "Forgot password?"));
    await w.type(field("Username"), name);
    await w.type(field("Recovery code"), recoveryCodes[0]);
    await w.type(field("New password (at least 8 characters)"), "frost-lantern-77");
    const toasts = await w.watchToasts();
    await w.type(field("New password again"), "frost-lantern-77\uE007");
    await toasts.until("Your password is changed. Every other sign-in was signed out.");
    await w.session.waitFor(kAccountButton, 30_000);
    assert.match(await w.text(kAccountButton), new RegExp(`${name}\\s*Vexmoor account`));
  });

  await step("signs in with Discord in the player's browser", async () => {
    await signOut();
    await w.click(byText("button", "Sign in with Discord"));
    await w.session.waitFor(kAccountButton, 60_000);
    assert.match(await w.text(kAccountButton), /Halvard\s*Signed in with Discord/);
    await w.session.until("the browser back at the launcher's callback", () =>
      /came back to http:\/\/127\.0\.0\.1:\d+\/callback: Signed in\./.test(readFileSync(browserLog, "utf8")),
    );
    await w.shot("signed-in-with-discord.png");
  });
});
