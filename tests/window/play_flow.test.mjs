// The player's road in the real launcher window, driven through WebKitWebDriver on
// Xvfb against the demo game server: sign in with an account, let the client install
// at start, switch to the beta channel, press Play, choose a look, watch the install's
// progress, see "Started." and the refresh when the demo client exits.
//
// Run: xvfb-run -a node --test tests/window/play_flow.test.mjs  (LAUNCHER=build/vexmoor-launcher)
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { demoServerMissing, startDemoServer } from "../../ui/e2e/demoServer.mjs";
import { literal, openSession, startDriver } from "./webdriver.mjs";

const kRoot = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const kLauncher = resolve(process.env.LAUNCHER ?? join(kRoot, "build", "vexmoor-launcher"));
const kShots = resolve(process.env.SHOTS_DIR ?? join(tmpdir(), "vexmoor-window-shots"));
const kSample = { username: "Wrenna", password: "frostfall-demo" };
// Slow enough that the 6 MB demo client takes a few seconds to arrive.
const kFeedRate = "1536k";

function missing() {
  if (!existsSync(kLauncher)) return `no launcher at ${kLauncher}`;
  if (!process.env.DISPLAY) return "no display (run under xvfb-run)";
  try {
    execFileSync("which", ["WebKitWebDriver"], { stdio: "ignore" });
  } catch {
    return "WebKitWebDriver is not installed (Debian package webkit2gtk-driver)";
  }
  return demoServerMissing();
}

const skip = missing();
const work = mkdtempSync(join(tmpdir(), "vexmoor-window-flow-"));
const home = join(work, "launcher-home");
const logPath = join(work, "launcher.log");
let server;
let driver;
let session;

const byText = (tag, text) => `//${tag}[normalize-space(.)=${literal(text)}]`;
const field = (label) => `//label[.//span[normalize-space(.)=${literal(label)}]]//input`;
const kPlayButton = "//button[contains(@class,'btn-play')]";
const kStatusLine = "//span[contains(@class,'playpanel-line')]";
const kProgressLabel = "//*[contains(@class,'progress-text')]";

const launcherLog = () => readFileSync(logPath, "utf8");
const settingsFile = () => JSON.parse(readFileSync(join(home, "launcher-v2-settings.json"), "utf8"));

async function text(xpath) {
  const [element] = await session.find(xpath);
  return element ? (await element.text()).trim() : null;
}

async function untilText(xpath, wanted, ms = 30_000) {
  let seen = null;
  try {
    return await session.until(`${xpath} reads ${wanted}`, async () => {
      seen = await text(xpath);
      return (typeof wanted === "string" ? seen === wanted : wanted.test(seen ?? "")) && seen;
    }, ms);
  } catch (e) {
    throw new Error(`${e.message}; it read ${JSON.stringify(seen)}`);
  }
}

async function shot(name) {
  mkdirSync(kShots, { recursive: true });
  const path = join(kShots, name);
  writeFileSync(path, await session.screenshot());
  console.log(`screenshot: ${path}`);
}

// Dialogs that may come up after a sign-in; the player answers "later" to each.
async function answerQuestions() {
  for (const answer of ["Later", "Skip"]) {
    const [button] = await session.find(`//div[@role='dialog']${byText("button", answer)}`);
    if (button && (await button.shown())) await button.click();
  }
}

before(async () => {
  if (skip) return;
  server = await startDemoServer({ args: ["--feed-rate", kFeedRate] });
  mkdirSync(join(work, "user"), { recursive: true });
  const env = {
    ...process.env,
    HOME: join(work, "user"),
    XDG_DATA_HOME: join(work, "user", "data"),
    XDG_CACHE_HOME: join(work, "user", "cache"),
    XDG_CONFIG_HOME: join(work, "user", "config"),
    G_MESSAGES_DEBUG: "vexmoor",
    // The demo client prints what it was given and exits instead of opening a window.
    VEXMOOR_DEMO_HEADLESS: "1",
  };
  driver = await startDriver({ env, log: openSync(logPath, "w") });
  session = await openSession(driver, kLauncher, [
    "--automation",
    `-Dvexmoor.home=${home}`,
    `-Dvexmoor.api=${server.base}`,
    `-Dvexmoor.manifest=${server.base}/feed/version.properties`,
  ]);
});

after(async () => {
  await session?.close();
  await driver?.stop();
  await server?.close();
  if (process.exitCode) console.log(`--- launcher log\n${existsSync(logPath) ? launcherLog().split("\n").slice(-60).join("\n") : "(none)"}`);
  rmSync(work, { recursive: true, force: true });
});

test("a player signs in, installs, switches channel and plays in the launcher window", { skip: skip ?? false, timeout: 240_000 }, async (t) => {
  // Each step stands on the one before: after a failure the rest are skipped.
  let failed = false;
  const step = (name, body) =>
    t.test(name, async (s) => {
      if (failed) return s.skip("an earlier step failed");
      try {
        await body();
      } catch (e) {
        failed = true;
        await shot("failed-step.png").catch(() => {});
        throw e;
      }
    });

  await step("signs in with a Vexmoor account", async () => {
    await (await session.waitFor(byText("button", "Sign in with Vexmoor account"), 60_000)).click();
    await (await session.waitFor(field("Username"))).type(kSample.username);
    await (await session.waitFor(field("Password"))).type(kSample.password);
    await (await session.waitFor(byText("button", "Sign in"))).click();
    await session.waitFor(kPlayButton, 30_000);
    await session.until("the after-sign-in questions", async () => {
      await answerQuestions();
      return (await session.find("//div[@role='dialog']")).length === 0;
    });
    assert.match(launcherLog(), /command account_auth answered/);
  });

  await step("the client installs by itself at start and the line says it is up to date", async () => {
    // The update's own sentence stays on the line until the next action.
    await untilText(kStatusLine, "Client up to date", 60_000);
    assert.equal(await text(kPlayButton), "Play Now");
    assert.equal(await (await session.waitFor(kPlayButton)).enabled(), true);
    assert.match(launcherLog(), /command client_update answered/);
    assert.ok(existsSync(join(home, "orvel-client.jar")));
    assert.match(readFileSync(join(home, "installed.properties"), "utf8"), /1\.8\.3/);
  });

  await step("choosing another character on the card is remembered for the next start", async () => {
    const pick = "//select[@aria-label='Character']";
    assert.equal(await text(`${pick}/option[@value='Wrenna']`), "Wrenna of Hollowmere");
    await (await session.waitFor(pick)).click();
    await (await session.waitFor(`${pick}/option[@value='Thistlewick']`)).click();
    await untilText("//*[contains(@class,'charcard-cb')]", "Cb 36");
    await session.until("the choice stored in the session file", () =>
      /^profile=Thistlewick$/m.test(readFileSync(join(home, "session.properties"), "utf8")),
    );
  });

  await step("switching to the beta channel is saved at once and names the beta build", async () => {
    await (await session.waitFor(`//nav//button[.//span[normalize-space(.)='Settings']]`)).click();
    const channel = await session.waitFor(`//select[@aria-label='Client channel']`);
    await channel.click();
    await (await session.waitFor(`//select[@aria-label='Client channel']/option[@value='beta']`)).click();
    await session.until("the channel saved to the settings file", () => settingsFile().channel === "beta");
    await (await session.waitFor(`//nav//button[.//span[normalize-space(.)='Home']]`)).click();
    await untilText(kStatusLine, "Update v1.9.0-beta.2 installs when you press Play");
  });

  await step("Play, a look chosen, shows the install's progress bar", async () => {
    await (await session.waitFor(kPlayButton)).click();
    await session.waitFor(byText("h2", "Choose your visuals"));
    await (await session.waitFor(`//*[contains(@class,'look-card')][.//*[normalize-space(.)='2011 Visuals']]`)).click();
    await (await session.waitFor(`//div[@role='dialog']${byText("button", "Play")}`)).click();

    const label = await untilText(kProgressLabel, /^\d+\.\d MB \/ 6\.0 MB$/, 30_000);
    assert.equal(await text(kPlayButton), "Starting");
    assert.equal(await (await session.waitFor(kPlayButton)).enabled(), false);
    await shot("play-mid-download.png");
    console.log(`progress seen: ${label}`);
    assert.equal(settingsFile().look, "634");
  });

  await step('"Started." once the game runs, and a refresh when it exits', async () => {
    await untilText(kStatusLine, "Started.", 60_000);
    assert.equal((await session.find(kProgressLabel)).length, 0, "the bar goes once the game starts");
    // The demo client exits at once: the launcher comes to the front and the page asks
    // again for the client state and the characters.
    const exited = await session.until("the game's exit", () => {
      const log = launcherLog();
      const at = log.indexOf("raised window main");
      return at >= 0 && log.slice(at);
    });
    await session.until("the refresh after the exit", () => {
      const after = launcherLog().slice(launcherLog().indexOf("raised window main"));
      return /command client_state answered/.test(after) && /command api_request answered/.test(after);
    });
    assert.ok(exited);
    const client = readFileSync(join(home, "client.log"), "utf8");
    assert.match(client, /player: Wrenna, look 634/);
    assert.match(client, /bridge: .*token/i);
    await untilText(kStatusLine, "Started.");
    await shot("play-after-exit.png");
  });
});

test("a launcher started without the automation flag cannot be driven", { skip: skip ?? false, timeout: 60_000 }, async () => {
  await session?.close();
  session = null;
  const plainHome = join(work, "plain-home");
  const logBefore = launcherLog().length;
  try {
    await assert.rejects(
      openSession(driver, kLauncher, [`-Dvexmoor.home=${plainHome}`, `-Dvexmoor.api=${server.base}`], { timeoutMs: 15_000 }),
      /timeout|aborted/i,
    );
  } finally {
    // The driver never got hold of this launcher, so it does not end it either.
    spawnSync("pkill", ["-f", `vexmoor.home=${plainHome}`]);
  }
  const plainLog = launcherLog().slice(logBefore);
  assert.match(plainLog, /page loaded/, "the launcher itself started");
  assert.doesNotMatch(plainLog, /automation/);
});
