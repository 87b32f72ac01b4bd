// The real launcher window for end-to-end tests: the demo game server, WebKitWebDriver,
// and the launcher on a home and user folders of its own, with what a test needs to
// read the page as the player sees it.
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";
import { demoServerMissing, startDemoServer } from "../../ui/e2e/demoServer.mjs";
import { startFeedGate } from "./feedGate.mjs";
import { freePort, literal, openSession, startDriver, waitUntil } from "./webdriver.mjs";

const kRoot = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
export const kLauncher = resolve(process.env.LAUNCHER ?? join(kRoot, "build", "vexmoor-launcher"));
const kShots = resolve(process.env.SHOTS_DIR ?? join(tmpdir(), "vexmoor-window-shots"));

/** Why these tests cannot run here, or null. */
export function windowTestsMissing() {
  if (!existsSync(kLauncher)) return `no launcher at ${kLauncher}`;
  if (!process.env.DISPLAY) return "no display (run under xvfb-run)";
  try {
    execFileSync("which", ["WebKitWebDriver"], { stdio: "ignore" });
  } catch {
    return "WebKitWebDriver is not installed (Debian package webkit2gtk-driver)";
  }
  return demoServerMissing();
}

// XPath of what the player reads.
export const byText = (tag, text) => `//${tag}[normalize-space(.)=${literal(text)}]`;
export const field = (label) => `//label[.//span[normalize-space(.)=${literal(label)}]]//input`;
export const inDialog = (xpath) => `//div[@role='dialog']${xpath}`;

/**
 * Starts the demo server (with `serverArgs`) and the launcher under WebKitWebDriver
 * (with `env` added to a private user environment). The launcher's output goes to a log.
 * The launcher reaches the update feeds, and with `apiThroughGate` the server's API, through
 * a gate (`w.gate`, see feedGate.mjs); `prepare(gate)` runs before the launcher starts, to
 * hold what it asks for first.
 */
export async function openLauncherWindow({ serverArgs = [], env = {}, prepare = () => {}, apiThroughGate = false } = {}) {
  const work = mkdtempSync(join(tmpdir(), "vexmoor-window-"));
  const home = join(work, "launcher-home");
  const logPath = join(work, "launcher.log");
  const redirectPort = await freePort();
  const server = await startDemoServer({ args: ["--redirect-port", String(redirectPort), ...serverArgs] });
  const gate = await startFeedGate(server.base);
  await prepare(gate);
  mkdirSync(join(work, "user"), { recursive: true });
  // The session folder of the single-instance guard: this launcher's alone, whatever the
  // caller's session (a launcher of the player's own would take the start over).
  mkdirSync(join(work, "runtime"), { mode: 0o700 });
  const logFd = openSync(logPath, "w");
  const driverEnv = {
    ...process.env,
    HOME: join(work, "user"),
    XDG_RUNTIME_DIR: join(work, "runtime"),
    XDG_DATA_HOME: join(work, "user", "data"),
    XDG_CACHE_HOME: join(work, "user", "cache"),
    XDG_CONFIG_HOME: join(work, "user", "config"),
    G_MESSAGES_DEBUG: "vexmoor",
    // The demo client prints what it was given and exits instead of opening a window.
    VEXMOOR_DEMO_HEADLESS: "1",
    ...env,
  };
  const driver = await startDriver({ env: driverEnv, log: logFd });
  const config = [
    `-Dvexmoor.home=${home}`,
    `-Dvexmoor.api=${apiThroughGate ? gate.base : server.base}`,
    `-Dvexmoor.manifest=${gate.base}/feed/version.properties`,
    `-Dvexmoor.discordauthorize=${server.base}/oauth2/authorize`,
    `-Dvexmoor.launcherfeed=${gate.base}/downloads/launcher/latest.json`,
  ];
  let session;
  try {
    session = await openSession(driver, kLauncher, ["--automation", ...config]);
  } catch (e) {
    await driver.stop();
    await gate.close();
    await server.close();
    // A hook's failure reaches the report without its reason: say it here.
    const log = readFileSync(logPath, "utf8").split("\n").slice(-30).join("\n");
    // One launcher per session and home: a start meeting another one hands over to it and ends.
    const others = spawnSync("pgrep", ["-a", "-f", "^\\S*vexmoor-launcher( |$)"], { encoding: "utf8" }).stdout.trim();
    console.log(`the launcher window did not open: ${e.message}\n--- launcher log\n${log}${others ? `\n--- launchers running for this user\n${others}` : ""}`);
    throw e;
  }

  const w = {
    work,
    home,
    server,
    gate,
    driver,
    session,
    config,
    log: () => readFileSync(logPath, "utf8"),
    /** Waits (up to `ms`) until no launcher on `launcherHome` runs any more; answers whether none does. */
    launcherGone: (launcherHome = home, ms = 30_000) =>
      waitUntil("the launcher's exit", () => spawnSync("pgrep", ["-f", `vexmoor.home=${launcherHome}`]).status !== 0, ms).then(
        () => true,
        () => false,
      ),
    /** Another driver with the same environment, writing to the same log; see startDriver for `target`. */
    anotherDriver: (target) => startDriver({ env: driverEnv, log: logFd, target }),
    /** A launcher started straight, not by a driver, in the same environment plus `env`, writing to the same log. */
    spawnLauncher: (args, env = {}) => spawn(kLauncher, args, { env: { ...driverEnv, ...env }, stdio: ["ignore", logFd, logFd] }),
    file: (name) => readFileSync(join(home, name), "utf8"),

    async text(xpath) {
      const [element] = await w.session.find(xpath);
      return element ? (await element.text()).trim() : null;
    },

    /** Waits until the first match of `xpath` reads `wanted` (text or pattern); answers it. */
    async untilText(xpath, wanted, ms = 30_000) {
      let seen = null;
      try {
        return await w.session.until(`${xpath} reads ${wanted}`, async () => {
          seen = await w.text(xpath);
          return (typeof wanted === "string" ? seen === wanted : wanted.test(seen ?? "")) && seen;
        }, ms);
      } catch (e) {
        throw new Error(`${e.message}; it read ${JSON.stringify(seen)}`);
      }
    },

    /**
     * Notes every toast the page shows from now on, however briefly: the page takes a
     * toast away by itself after a few seconds, so reading it by polling would race that.
     * Answers `until(wanted, ms)`, which waits for a noted toast that reads `wanted`
     * (text or pattern) and answers it.
     */
    async watchToasts() {
      await w.session.execute(`
        const seen = (window.__testToasts = []);
        const note = (toast) => {
          const text = toast.textContent.trim();
          if (seen[seen.length - 1] !== text) seen.push(text);
        };
        const look = (change) => {
          const target = change.target.nodeType === 1 ? change.target : change.target.parentElement;
          const around = target?.closest(".toast");
          if (around) note(around);
          for (const node of change.addedNodes) {
            if (node.nodeType !== 1) continue;
            if (node.matches(".toast")) note(node);
            node.querySelectorAll(".toast").forEach(note);
          }
        };
        window.__testToastWatch?.disconnect();
        window.__testToastWatch = new MutationObserver((changes) => changes.forEach(look));
        window.__testToastWatch.observe(document.body, { childList: true, subtree: true, characterData: true });`);
      const seen = () => w.session.execute("return window.__testToasts.slice()");
      return {
        seen,
        async until(wanted, ms = 30_000) {
          const matches = (text) => (typeof wanted === "string" ? text === wanted : wanted.test(text));
          let last = [];
          try {
            return await w.session.until(`a toast that reads ${wanted}`, async () => (last = await seen()).find(matches), ms);
          } catch (e) {
            throw new Error(`${e.message}; toasts seen: ${JSON.stringify(last)}`);
          }
        },
      };
    },

    async click(xpath, ms) {
      await (await w.session.waitFor(xpath, ms)).click();
    },

    async type(xpath, text) {
      await (await w.session.waitFor(xpath)).type(text);
    },

    /**
     * Signs in with an account that has no two-factor yet (the demo's sample account by
     * default) and answers "Later" to the question that always follows.
     */
    async signIn(username = "Wrenna", password = "frostfall-demo") {
      await w.click(byText("button", "Sign in with Vexmoor account"), 60_000);
      await w.type(field("Username"), username);
      await w.type(field("Password"), password);
      await w.click(byText("button", "Sign in"));
      await w.click(inDialog(byText("button", "Later")), 30_000);
      await w.session.until("no dialog left", async () => (await w.session.find("//div[@role='dialog']")).length === 0);
    },

    /** A picture of the window as the display shows it, for people to look at (no test reads it). */
    async shot(name) {
      mkdirSync(kShots, { recursive: true });
      const path = join(kShots, name);
      writeFileSync(path, await captureDisplay(await w.session.windowRect().catch(() => null)));
      console.log(`screenshot: ${path}`);
    },

    async close({ keepFiles = false } = {}) {
      await w.session?.close();
      await driver.stop();
      await gate.close();
      await server.close();
      if (keepFiles) return;
      // The launcher and its web processes may still be writing their caches for a moment.
      await w.launcherGone(home, 15_000);
      try {
        rmSync(work, { recursive: true, force: true, maxRetries: 20, retryDelay: 250 });
      } catch (e) {
        console.warn(`could not remove ${work}: ${e.message}`);
      }
    },
  };
  return w;
}

// One launcher window for a whole test file: opened before its first test unless `skip`,
// handed to `opened`, closed after its last; after a failure the launcher log's tail is
// printed, since the window itself is gone by the time anyone looks.
export function launcherWindowForFile(skip, opened) {
  let w;
  before(async () => {
    if (skip) return;
    w = await openLauncherWindow();
    opened(w);
  });
  after(async () => {
    if (process.exitCode) console.log(`--- launcher log\n${w ? w.log().split("\n").slice(-60).join("\n") : "(none)"}`);
    await w?.close();
  });
}

/**
 * The X display the tests run on, cut to `rect` ({x, y, width, height}) when given, as PNG.
 * Taken from the display rather than from WebKit's own snapshot, which can go unanswered
 * while the web view draws in software.
 */
export function captureDisplay(rect) {
  const args = ["-display", process.env.DISPLAY, "-window", "root"];
  if (rect && rect.width > 0 && rect.height > 0) {
    args.push("-crop", `${Math.round(rect.width)}x${Math.round(rect.height)}+${Math.max(0, Math.round(rect.x))}+${Math.max(0, Math.round(rect.y))}`, "+repage");
  }
  return execFileSync("import", [...args, "png:-"], { maxBuffer: 64 << 20, timeout: 30_000 });
}

/**
 * Runs `t`'s steps in order: each stands on the one before, so after a failure the
 * rest are skipped (with a screenshot of the failure).
 */
export function stepper(t, w) {
  let failed = false;
  return (name, body) =>
    t.test(name, async (s) => {
      if (failed) return s.skip("an earlier step failed");
      try {
        await body();
      } catch (e) {
        failed = true;
        await w().shot(`failed-${name.replace(/[^A-Za-z0-9]+/g, "-").slice(0, 60)}.png`).catch(() => {});
        throw e;
      }
    });
}
