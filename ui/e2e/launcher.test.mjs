// The built page in Chromium with the launcher window's own bridge script
// (taken from the shell's source) over a scripted message channel, so the
// page boots through the launcher host without the native window.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { chromiumMissing, launchBrowser } from "./browser.mjs";
import { startFixtureServer } from "./fixtureServer.mjs";

const kUi = join(dirname(fileURLToPath(import.meta.url)), "..");
const kShots = join(kUi, "test-results");
const kBridgeSource = join(kUi, "..", "src", "platform", "linux", "shell_bridge_script.cpp");

function bridgeScript() {
  if (!existsSync(kBridgeSource)) return null;
  const match = /R"JS\(([\s\S]*?)\)JS"/.exec(readFileSync(kBridgeSource, "utf8"));
  return match ? match[1] : null;
}

const script = bridgeScript();
const skip = chromiumMissing() ?? (script ? null : "the launcher window's bridge script is not there yet");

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
      running: false,
      canPlay: true,
      message: null,
      changelog: null,
    }),
    launcher_update_check: () => ({ current: "2.0.34", available: false }),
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
  before(async () => {
    mkdirSync(kShots, { recursive: true });
    server = await startFixtureServer(join(kUi, "dist"), {
      "GET /api/launcher/status": { body: { players: 1, reboot_seconds: 45 } },
    });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  async function open() {
    const page = await browser.context.newPage();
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

  test("shows the restart countdown and the client line from the core", async () => {
    const { page } = await open();
    try {
      await page.getByText("Restarting in 45s").waitFor();
      assert.ok(await page.locator(".world .orange", { hasText: "Restarting" }).isVisible());
      await page.getByText("Update v1.5.0 installs when you press Play").waitFor();
      await page.screenshot({ path: join(kShots, "launcher-home-1280x830.png") });
    } finally {
      await page.close();
    }
  });

  test("shows progress events and clears them on done", async () => {
    const { page } = await open();
    try {
      await page.getByRole("button", { name: "Play Now" }).waitFor();
      await page.waitForFunction(() => window.__core.listeners?.progress?.length > 0);
      await page.evaluate(() =>
        window.__emit("progress", { task: "client", phase: "download", file: "client", done: 50, total: 200, message: "Downloading client" }),
      );
      await page.getByText("Downloading client").waitFor();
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
      await page.getByRole("button", { name: "Play Now" }).waitFor();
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
});

if (skip) console.log(`# launcher host page tests skipped: ${skip}`);
