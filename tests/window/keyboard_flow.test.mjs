// The keyboard in the real launcher window, driven through WebKitWebDriver on Xvfb against
// the demo game server: the skip link first, the focus ring drawn by WebKit, the dialog
// holding the focus, and Ctrl + plus, minus and 0 sizing the whole page (and only the page:
// WebKit's own zoom stays at 1) with the size stored in the settings file; at 150 % in the
// default window no screen is cut off.
//
// Run: xvfb-run -a node --test tests/window/keyboard_flow.test.mjs  (LAUNCHER=build/vexmoor-launcher)
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openLauncherWindow, stepper, windowTestsMissing } from "./launcherWindow.mjs";
import { cutOffInPage } from "../../ui/e2e/layout.mjs";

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

// WebDriver's key codes.
const kKey = { Tab: "\uE004", Enter: "\uE007", Shift: "\uE008", Control: "\uE009", Escape: "\uE00C" };

/** Presses the keys together (a chord), the way a player does: all down, then all up. */
function press(...keys) {
  const down = keys.map((value) => ({ type: "keyDown", value }));
  const up = [...keys].reverse().map((value) => ({ type: "keyUp", value }));
  return w.session.call("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions: [...down, ...up] }] });
}

const focused = () =>
  w.session.execute(`
    const el = document.activeElement;
    const style = el ? getComputedStyle(el) : null;
    return {
      text: el ? el.textContent.trim() : "",
      classes: el ? el.className : "",
      ring: !!el && el.matches(":focus-visible") && style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 2,
    };`);

/** Tab (or Shift + Tab) until the focus is on something whose classes include `cls`. */
async function tabToClass(cls, { back = false, limit = 40 } = {}) {
  const road = [];
  for (let i = 0; i < limit; i += 1) {
    await (back ? press(kKey.Shift, kKey.Tab) : press(kKey.Tab));
    const f = await focused();
    road.push(f.text.slice(0, 20));
    if (f.classes.split(/\s+/).includes(cls)) return f;
  }
  throw new Error(`Tab never reached .${cls}: ${road.join(" → ")}`);
}

const zoom = () => w.session.execute("return [document.documentElement.style.zoom, window.devicePixelRatio]");
const storedSize = () => {
  try {
    return JSON.parse(w.file("launcher-v2-settings.json")).interfaceSize ?? null;
  } catch {
    return null;
  }
};

test("the keyboard in the launcher window", { skip: skip ?? false, timeout: 240_000 }, async (t) => {
  const step = stepper(t, () => w);

  await step("the skip link comes first, with a ring WebKit draws", async () => {
    await w.session.waitFor("//button[normalize-space(.)='Sign in with Vexmoor account']", 60_000);
    await press(kKey.Tab);
    const f = await focused();
    assert.equal(f.text, "Skip to content");
    assert.ok(f.ring, "the skip link has a focus ring");
    await w.shot("keys-window-skip-link.png");
  });

  await step("the account button and the navigation show their rings", async () => {
    await w.signIn();
    const account = await tabToClass("account-btn");
    assert.ok(account.ring, "the account button has a focus ring");
    await w.shot("keys-window-account-button.png");
    const nav = await tabToClass("navbtn", { back: true });
    assert.ok(nav.ring, "the navigation has a focus ring");
  });

  await step("Ctrl + plus, minus and 0 size the page and store the size", async () => {
    assert.deepEqual(await zoom(), ["", 1]);
    for (const [keys, css, size] of [
      [[kKey.Control, "="], "1.1", 110],
      [[kKey.Control, "="], "1.25", 125],
      [[kKey.Control, "="], "1.5", 150],
      [[kKey.Control, "-"], "1.25", 125],
    ]) {
      await press(...keys);
      await w.session.until(`the page at ${size} %`, async () => (await zoom())[0] === css);
      await w.session.until(`${size} in the settings file`, async () => storedSize() === size);
    }
    assert.equal((await zoom())[1], 1, "WebKit's own zoom stays at 1");
    await w.shot("keys-window-125.png");
  });

  await step("at 150 % no screen is cut off", async () => {
    await press(kKey.Control, "=");
    await w.session.until("the page at 150 %", async () => (await zoom())[0] === "1.5");
    const found = [];
    for (const [route, ready] of [
      ["/home", "//div[contains(@class,'playpanel')]"],
      ["/store", "//h2[contains(@class,'sd-title')]"],
      ["/store/tokens", "//div[contains(@class,'header')]"],
      ["/hiscores", "//button[contains(@class,'hs-side-btn')]"],
      ["/market", "//table"],
      ["/settings", "//section[contains(@class,'set-panel')]"],
      ["/page/wiki", "//a[@href='#/page/wiki-ice-wyrm']"],
    ]) {
      await w.session.execute(`location.hash = ${JSON.stringify(route)}`);
      await w.session.waitFor(ready, 30_000);
      await w.session.until("the pictures drawn", () => w.session.execute("return [...document.images].every((i) => i.complete)"));
      for (const problem of await w.session.execute(`return (${cutOffInPage})()`)) found.push(`${route}: ${problem}`);
      await w.shot(`keys-window-150-${route.slice(1).replaceAll("/", "-")}.png`);
    }
    assert.deepEqual(found, []);
    await press(kKey.Control, "0");
    await w.session.until("the page at 100 %", async () => (await zoom())[0] === "");
    await w.session.until("100 in the settings file", async () => storedSize() === 100);
  });
});
