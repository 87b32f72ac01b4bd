// The built page in Chromium with the launcher window's own bridge script
// (taken from the shell's source) over a scripted message channel, so the
// page boots through the launcher host without the native window.
import assert from "node:assert/strict";
import { mkdirSync, readdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { blockingViolations } from "./axe.mjs";
import { chromiumMissing, launchBrowser } from "./browser.mjs";
import { startFixtureServer } from "./fixtureServer.mjs";

const kUi = join(dirname(fileURLToPath(import.meta.url)), "..");
const kShots = join(kUi, "test-results");
const kCoreSources = join(kUi, "..", "src");

// The script the window injects, found by its raw string wherever the shell's sources live.
function bridgeScript() {
  for (const entry of readdirSync(kCoreSources, { recursive: true })) {
    if (!String(entry).endsWith(".cpp")) continue;
    const match = /R"JS\(([\s\S]*?)\)JS"/.exec(readFileSync(join(kCoreSources, String(entry)), "utf8"));
    if (match?.[1].includes("__vexmoorReceive")) return match[1];
  }
  throw new Error(`no bridge script (a raw string R"JS(...)JS") in any .cpp under ${kCoreSources}`);
}

const skip = chromiumMissing();
const script = skip ? null : bridgeScript();

// Runs in the page before the bridge script: plays the native side of the
// channel, answering commands and recording window operations.
function fakeCore() {
  const state = { ops: [], commands: [] };
  window.__core = state;
  const reply = (message) => setTimeout(() => window.__vexmoorReceive(message), 0);
  const answers = {
    app_info: () => ({
      host: "launcher",
      version: "2.0.34",
      platform: "linux-x86_64",
      apiBase: location.origin + "/api",
      manifestUrl: location.origin + "/feed/version.properties",
      mock: false,
      webClientUrl: "https://play.test/",
      discordInvite: "https://discord.test/x",
    }),
    session_get: () => ({ signedIn: true, username: "Wrenna", avatarUrl: null, lastProfile: null }),
    settings_get: () => ({ graphics: "sd" }),
    client_state: () => ({
      installed: "1.4.0",
      remote: "1.5.0",
      upToDate: false,
      offline: false,
      runtime: "Java 17",
      running: window.__clientRunning ?? false,
      canPlay: true,
      message: null,
      changelog: null,
    }),
    launcher_update_check: () => window.__launcherUpdate ?? { current: "2.0.34", available: false },
    launcher_update_install: () => new Promise((resolve, reject) => (window.__finishInstall = (error) => (error ? reject(error) : resolve(null)))),
    client_update: () => answers.client_state(),
    settings_set: ({ settings }) => {
      state.saved = settings;
      return null;
    },
    // A play that downloads for as long as the test wants: it ends on window.__finishPlay().
    play: ({ req }) => {
      state.play = req;
      return new Promise((resolve) => (window.__finishPlay = () => resolve(null)));
    },
    api_request: async ({ method, path, body }) => {
      const res = await fetch("/api" + path, { method, body: body ?? undefined });
      return { status: res.status, body: await res.text() };
    },
  };
  window.webkit = {
    messageHandlers: {
      vexmoor: {
        postMessage(text) {
          const m = JSON.parse(text);
          if (m.kind === "invoke") {
            state.commands.push(m.cmd);
            const answer = answers[m.cmd];
            if (!answer) return reply({ kind: "answer", id: m.id, ok: false, error: `unknown command ${m.cmd}` });
            Promise.resolve(answer(m.args)).then(
              (value) => reply({ kind: "answer", id: m.id, ok: true, value }),
              (e) => reply({ kind: "answer", id: m.id, ok: false, error: String(e) }),
            );
          } else if (m.kind === "listen") {
            (state.listeners ??= {})[m.event] = [...(state.listeners[m.event] ?? []), m.id];
            reply({ kind: "answer", id: m.id, ok: true, value: null });
          } else if (m.kind === "window") {
            state.ops.push(m.op);
            reply({ kind: "answer", id: m.id, ok: true, value: null });
          }
        },
      },
    },
  };
  window.__emit = (event, payload) =>
    window.__vexmoorReceive({ kind: "event", event, ids: state.listeners?.[event] ?? [], payload });
}

describe("page in the launcher host", { skip: skip ?? false }, () => {
  let browser;
  let server;
  let world = { players: 1, reboot_seconds: 45 };
  before(async () => {
    mkdirSync(kShots, { recursive: true });
    server = await startFixtureServer(join(kUi, "dist"), {
      "GET /api/launcher/status": () => ({ body: world }),
    });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function open(before) {
    const page = await browser.context.newPage();
    if (before) await page.addInitScript(before);
    await page.addInitScript(fakeCore);
    await page.addInitScript(script);
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.goto(`${server.base}/`);
    return { page, errors };
  }

  test("boots through the bridge with a title bar whose buttons act on the window", async () => {
    const { page, errors } = await open();
    try {
      await page.locator(".titlebar").getByText("Launcher 2.0.34").waitFor();
      assert.equal(await page.evaluate(() => document.documentElement.classList.contains("web")), false);
      for (const name of ["Minimise", "Maximise", "Close"]) await page.getByRole("button", { name }).click();
      const ops = await page.evaluate(() => window.__core.ops);
      assert.deepEqual(ops, ["minimize", "toggleMaximize", "close"]);
      const commands = await page.evaluate(() => window.__core.commands);
      for (const c of ["app_info", "session_get", "settings_get", "client_state", "launcher_update_check", "api_request"]) {
        assert.ok(commands.includes(c), `${c} was called`);
      }
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  test("shows the restart countdown, and over the client line while nothing runs", async () => {
    const { page } = await open();
    try {
      await page.getByText("Restarting in 45s").waitFor();
      assert.ok(await page.locator(".header .world .orange", { hasText: "Restarting" }).isVisible());
      await page.locator(".playpanel-line.orange", { hasText: "Restarting for an update in 45s" }).waitFor();
      assert.equal(await page.locator(".btn-play").innerText(), "Updating");
      assert.equal(await page.locator(".btn-play").isDisabled(), true);
    } finally {
      await page.close();
    }
  });

  test("shows progress events and clears them on done", async () => {
    const { page } = await open();
    try {
      await page.locator(".btn-play").waitFor();
      await page.waitForFunction(() => window.__core.listeners?.progress?.length > 0);
      await page.evaluate(() =>
        window.__emit("progress", { task: "client", phase: "download", file: "client", done: 50, total: 200, message: "Downloading client" }),
      );
      await page.locator(".playpanel-line").getByText("Downloading client").waitFor();
      // Heard as a polite status and as a named bar with its value.
      await page.getByRole("status").filter({ hasText: "Downloading client" }).waitFor({ state: "attached" });
      assert.equal(await page.getByRole("progressbar", { name: "Downloading client" }).getAttribute("aria-valuenow"), "25");
      const width = await page.locator(".progress-fill").evaluate((e) => e.style.width);
      assert.equal(width, "25%");
      await page.evaluate(() => window.__emit("progress", { task: "client", phase: "done", file: null, done: 0, total: 0, message: "" }));
      await page.locator(".progress").waitFor({ state: "detached" });
    } finally {
      await page.close();
    }
  });

  test("offers no context menu outside text fields", async () => {
    const { page } = await open();
    try {
      await page.locator(".btn-play").waitFor();
      const prevented = await page.evaluate(() => {
        const e = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
        document.querySelector(".playpanel").dispatchEvent(e);
        return e.defaultPrevented;
      });
      assert.equal(prevented, true);
    } finally {
      await page.close();
    }
  });

  test("Play asks for the look, saves it, starts the game and shows the download", async () => {
    world = { players: 12, reboot_seconds: null };
    const { page, errors } = await open();
    try {
      await page.locator(".playpanel-line").getByText("Update v1.5.0 installs when you press Play").waitFor();
      assert.equal(await page.locator(".btn-play").innerText(), "Play Now");
      await page.getByRole("button", { name: "Update now" }).waitFor();
      await page.waitForFunction(() => [...document.images].every((i) => i.complete));
      await page.screenshot({ path: join(kShots, "launcher-home-1280x830.png") });

      const visuals = page.getByRole("dialog", { name: "Choose your visuals" });
      await page.locator(".btn-play").click();
      await visuals.waitFor();
      await page.keyboard.press("Escape");
      await visuals.waitFor({ state: "detached" });

      await page.locator(".btn-play").click();
      // Saved "sd" is not "hd": the box starts unticked.
      assert.equal(await visuals.getByLabel("High detail").isChecked(), false);
      await visuals.getByLabel("High detail").check();
      await visuals.getByRole("radio", { name: /2011 Visuals/ }).click();
      assert.equal(await visuals.getByRole("radio", { name: /2011 Visuals/ }).getAttribute("aria-checked"), "true");
      await page.waitForFunction(() => [...document.querySelectorAll(".look-pic")].every((i) => i.complete && i.naturalWidth > 0));
      await page.screenshot({ path: join(kShots, "launcher-visuals-1280x830.png") });
      // The launcher's own screens and its visuals dialog, as axe sees them.
      assert.deepEqual(await blockingViolations(page, "launcher home, visuals dialog"), []);
      await visuals.getByRole("button", { name: "Play", exact: true }).click();

      await page.waitForFunction(() => window.__core.play);
      const { saved, play } = await page.evaluate(() => ({ saved: window.__core.saved, play: window.__core.play }));
      assert.equal(saved.look, "634");
      assert.equal(saved.graphics, "hd");
      assert.deepEqual(play, { displayName: "Wrenna", passwordLogin: false });
      assert.equal(await page.locator(".btn-play").innerText(), "Starting");
      assert.equal(await page.locator(".btn-play").isDisabled(), true);

      const MB = 1024 * 1024;
      await page.evaluate(
        (total) => window.__emit("progress", { task: "client", phase: "download", file: "client.jar", done: total / 4, total, message: "Downloading the client" }),
        50 * MB,
      );
      await page.locator(".progress-text", { hasText: "12.5 MB / 50.0 MB" }).waitFor();
      await page.locator(".playpanel-line.yellow", { hasText: "Downloading the client" }).waitFor();
      await page.screenshot({ path: join(kShots, "launcher-play-download-1280x830.png") });
      await page.evaluate(() => window.__emit("progress", { task: "client", phase: "launch", file: null, done: 0, total: 0, message: "Launching" }));
      await page.locator(".progress").waitFor({ state: "detached" });

      await page.evaluate(() => window.__finishPlay());
      await page.locator(".playpanel-line", { hasText: "Started." }).waitFor();
      assert.equal(await page.locator(".btn-play").innerText(), "Play Now");
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  test("after a mouse click on Play Now, Enter in the visuals dialog plays", async () => {
    world = { players: 12, reboot_seconds: null };
    const { page, errors } = await open();
    try {
      await page.locator(".playpanel-line").getByText("Update v1.5.0 installs when you press Play").waitFor();
      await page.locator(".btn-play").click();
      await page.getByRole("dialog", { name: "Choose your visuals" }).waitFor();
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => window.__core.play);
      assert.equal(await page.getByRole("dialog", { name: "Choose your visuals" }).count(), 0);
      assert.equal(await page.locator(".btn-play").innerText(), "Starting");
      await page.evaluate(() => window.__finishPlay());
      await page.locator(".playpanel-line", { hasText: "Started." }).waitFor();
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  test("the launcher's own questions, Already playing and the quit question during an update, pass axe", async () => {
    world = { players: 12, reboot_seconds: null };
    const { page, errors } = await open(() => {
      window.__clientRunning = true;
    });
    try {
      await page.locator(".btn-play:not([disabled])").waitFor();
      await page.locator(".btn-play").click();
      const playing = page.getByRole("dialog", { name: "Already playing" });
      await playing.getByText("The game is already running. Start another one?").waitFor();
      assert.deepEqual(await blockingViolations(page, "dialog: Already playing"), []);
      await playing.getByRole("button", { name: "Cancel" }).click();
      await playing.waitFor({ state: "detached" });

      await page.waitForFunction(() => window.__core.listeners?.progress?.length > 0);
      await page.evaluate(() =>
        window.__emit("progress", { task: "client", phase: "download", file: "client.jar", done: 10, total: 200, message: "Downloading the client" }),
      );
      await page.locator(".playpanel-line", { hasText: "Downloading the client" }).waitFor();
      await page.getByRole("button", { name: "Close" }).click();
      const quit = page.getByRole("dialog", { name: "Quit the launcher?" });
      await quit.waitFor();
      assert.deepEqual(await blockingViolations(page, "dialog: Quit the launcher?"), []);
      await quit.getByRole("button", { name: "Keep updating" }).click();
      await quit.waitFor({ state: "detached" });
      assert.deepEqual(await page.evaluate(() => window.__core.ops), [], "the window stays open");
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  test("a new launcher installs at once over the whole window; a failure says so and offers it in the header, one install at a time", async () => {
    world = { players: 12, reboot_seconds: null };
    const { page } = await open(() => {
      window.__launcherUpdate = { current: "2.0.34", available: true, version: "2.1.0" };
    });
    try {
      const overlay = page.getByRole("alertdialog", { name: "Updating the launcher" });
      await overlay.getByText("Version 2.1.0. Downloading the new launcher").waitFor();
      await page.evaluate(() =>
        window.__emit("progress", { task: "launcher", phase: "download", file: null, done: 3 * 1048576, total: 12 * 1048576, message: "Downloading the new launcher" }),
      );
      await overlay.getByText("3.0 MB / 12.0 MB").waitFor();
      assert.deepEqual(await blockingViolations(page, "launcher update overlay"), []);
      await page.screenshot({ path: join(kShots, "launcher-self-update-1280x830.png") });
      await page.evaluate(() => window.__finishInstall("The download was cut off."));
      await page.getByText("Launcher update failed: The download was cut off.").waitFor();
      await overlay.waitFor({ state: "detached" });

      // The page's own attempt has ended: the header offers it again. Two presses reach the
      // button before the page redraws; the second finds the first installing, and says so.
      const installs = () => page.evaluate(() => window.__core.commands.filter((c) => c === "launcher_update_install").length);
      assert.equal(await installs(), 1);
      const restart = page.getByRole("button", { name: "Launcher 2.1.0 ready - restart" });
      await restart.evaluate((button) => {
        button.click();
        button.click();
      });
      await overlay.waitFor();
      await page.getByText("The launcher update is already installing.").waitFor();
      assert.equal(await installs(), 2);
      await restart.waitFor({ state: "detached" });
    } finally {
      await page.close();
    }
  });

  test("a launcher build without an update key shows why in place of an install button, and installs nothing", async () => {
    world = { players: 12, reboot_seconds: null };
    const noKey = "This launcher build has no update signing key, so it cannot install updates.";
    const { page } = await open(() => {
      const error = "This launcher build has no update signing key, so it cannot install updates.";
      window.__launcherUpdate = { current: "2.0.34", available: false, version: null, notes: null, date: null, error, packageManager: false };
    });
    try {
      await page.goto(page.url().replace(/#.*$/, "") + "#/settings");
      await page.getByText(noKey).waitFor();
      assert.equal(await page.getByRole("button", { name: /^Install / }).count(), 0);
      assert.equal(await page.getByRole("button", { name: /ready - restart$/ }).count(), 0);
      assert.equal(await page.evaluate(() => window.__core.commands.filter((c) => c === "launcher_update_install").length), 0);
    } finally {
      await page.close();
    }
  });

  test("the settings screen offers every launcher control and saves each change at once", async () => {
    world = { players: 12, reboot_seconds: null };
    const { page } = await open();
    try {
      await page.goto(page.url().replace(/#.*$/, "") + "#/settings");
      const memory = page.getByRole("combobox", { name: "Memory" });
      await memory.waitFor();
      assert.equal(await memory.locator("option", { hasText: "1.5 GB" }).getAttribute("value"), "1536");
      await memory.selectOption("1536");
      await page.waitForFunction(() => window.__core.saved?.memoryMb === 1536);
      await page.getByRole("combobox", { name: "When the game starts" }).selectOption({ label: "Minimise the launcher" });
      await page.waitForFunction(() => window.__core.saved?.closeOnPlay === true);
      const before = await page.evaluate(() => window.__core.commands.filter((c) => c === "client_state").length);
      await page.getByRole("combobox", { name: "Client channel" }).selectOption("beta");
      await page.waitForFunction((n) => window.__core.commands.filter((c) => c === "client_state").length > n, before);
      // The stored "sd" is no choice of the box, and goes back unchanged.
      assert.equal((await page.evaluate(() => window.__core.saved)).graphics, "sd");
      await page.getByText("Java 17").waitFor();
      await page.getByText("(latest v1.5.0)").waitFor();
      await page.screenshot({ path: join(kShots, "launcher-settings-1280x830.png") });
    } finally {
      await page.close();
    }
  });
});

if (skip) console.log(`# launcher host page tests skipped: ${skip}`);
