// No secret in anything the launcher writes. Against the demo server, the whole road is
// walked twice: with vexmoor-cli (register, two-factor with a remembered computer,
// sign-in with it, client update, play with the demo client asking the bridge for a fresh
// token, the launcher update check) and in the real launcher window with
// G_MESSAGES_DEBUG=vexmoor (sign-in, the page's API calls, the install at start, Play).
// The test learns the secrets on its own: the server's answers through a relay
// (sessions, launch tokens, device trust), the session file, and the game's command line,
// argument file and environment, recorded by a stand-in for the java command before it
// starts the real one. The demo client spends its launch token at the world through the
// same relay: the token must be spent once, by the game. Then it searches every output (standard output, standard error and its events,
// the window's log, client.log, every file under the launcher home but the session file).
//
// Run: xvfb-run -a node --test tests/e2e/no_secret.test.mjs  (VEXMOOR_CLI, LAUNCHER)
import assert from "node:assert/strict";
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, mkdtempSync, openSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, relative, resolve } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { demoServerMissing, startDemoServer } from "../../ui/e2e/demoServer.mjs";
import { byText, field, inDialog } from "../window/launcherWindow.mjs";
import { openSession, startDriver, waitUntil } from "../window/webdriver.mjs";
import { startSecretTap } from "./secretTap.mjs";

const kRoot = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const kCli = resolve(process.env.VEXMOOR_CLI ?? join(kRoot, "build", "vexmoor-cli"));
const kLauncher = resolve(process.env.LAUNCHER ?? join(kRoot, "build", "vexmoor-launcher"));
const kSessionFile = "session.properties";

let work;
let server;
let tap;
let realJava;

function missing() {
  if (!existsSync(kCli)) return `no vexmoor-cli at ${kCli}`;
  const java = spawnSync("sh", ["-c", "command -v java"], { encoding: "utf8" }).stdout.trim();
  if (!java) return "no java on PATH";
  return demoServerMissing();
}

function windowMissing() {
  if (!existsSync(kLauncher)) return `no launcher at ${kLauncher}`;
  if (!process.env.DISPLAY) return "no display (run under xvfb-run)";
  if (spawnSync("sh", ["-c", "command -v WebKitWebDriver"]).status !== 0) return "WebKitWebDriver is not installed";
  return null;
}

const skip = missing();

before(async () => {
  if (skip) return;
  realJava = spawnSync("sh", ["-c", "readlink -f \"$(command -v java)\""], { encoding: "utf8" }).stdout.trim();
  work = mkdtempSync(join(tmpdir(), "vexmoor-no-secret-"));
  server = await startDemoServer();
  tap = await startSecretTap(server.base);
});

after(async () => {
  await tap?.close();
  await server?.close();
  if (work) rmSync(work, { recursive: true, force: true, maxRetries: 20, retryDelay: 250 });
});

/**
 * A stand-in for the java command: writes its arguments and environment to `records`
 * (outside the launcher home), then runs the real java with the same arguments.
 */
function gameRecorder(name) {
  const records = join(work, `${name}-game`);
  mkdirSync(records, { recursive: true });
  const path = join(work, `${name}-java`);
  writeFileSync(
    path,
    `#!/bin/sh\nrecord="${records}/$$"\n{ env; for a in "$@"; do printf 'ARG=%s\\n' "$a"; done;\n` +
      `for a in "$@"; do case "$a" in @*) sed 's/^/ARGFILE=/' "\${a#@}";; esac; done; } >"$record.tmp"\n` +
      `mv "$record.tmp" "$record"\nexec "${realJava}" "$@"\n`,
  );
  chmodSync(path, 0o755);
  return {
    path,
    /**
     * The game's launch tokens (from its argument file), bridge secret and other tokens,
     * from every start recorded; `onCommandLine` lists launch tokens found in arguments.
     */
    secrets() {
      const found = { launch: [], bridge: [], other: [], onCommandLine: [] };
      for (const file of readdirSync(records).filter((f) => !f.endsWith(".tmp"))) {
        for (const line of readFileSync(join(records, file), "utf8").split("\n")) {
          const [name, ...rest] = line.split("=");
          const value = rest.join("=");
          // One quoted argument a line; a token needs no escapes.
          const fileArg = name === "ARGFILE" ? value.replace(/^"(.*)"$/, "$1") : null;
          if (fileArg?.startsWith("-Dvexmoor.launchtoken=")) found.launch.push(fileArg.slice("-Dvexmoor.launchtoken=".length));
          else if (name === "ARG" && value.includes("-Dvexmoor.launchtoken=")) found.onCommandLine.push(value);
          else if (name === "VEXMOOR_LAUNCHER_SECRET") found.bridge.push(value);
          else if (/(_TOKEN|^VX_SESSION_ID)$/.test(name) && value) found.other.push(value);
        }
      }
      return found;
    },
  };
}

/** Runs `exe` to its end; answers its exit status and outputs. */
function runTool(exe, argv, env) {
  return new Promise((resolveRun, reject) => {
    const child = spawn(exe, argv, { env, stdio: ["ignore", "pipe", "pipe"] });
    let stdout = "";
    let stderr = "";
    child.stdout.on("data", (d) => (stdout += d));
    child.stderr.on("data", (d) => (stderr += d));
    child.on("error", reject);
    child.on("close", (status) => resolveRun({ status, stdout, stderr }));
  });
}

function sessionToken(home) {
  const line = readFileSync(join(home, kSessionFile), "utf8").split("\n").find((l) => l.startsWith("session="));
  return line?.slice("session=".length).trim() ?? null;
}

/** Every file below `dir`, as [relative name, bytes]; the session file is left out. */
function homeFiles(dir) {
  const out = [];
  const walk = (d) => {
    for (const entry of readdirSync(d, { withFileTypes: true })) {
      const path = join(d, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (entry.isFile() && relative(dir, path) !== kSessionFile) out.push([relative(dir, path), readFileSync(path)]);
    }
  };
  walk(dir);
  return out;
}

/** The names of `outputs` ([name, text or bytes]) in which any of `secrets` ({label: value}) stands. */
function leaks(outputs, secrets) {
  const found = [];
  for (const [where, content] of outputs) {
    const bytes = Buffer.isBuffer(content) ? content : Buffer.from(content, "utf8");
    for (const [label, value] of Object.entries(secrets)) if (bytes.includes(value)) found.push(`${label} in ${where}`);
  }
  return found;
}

/** Labels each known secret; every one must be long enough that finding it means something. */
function labelled(groups) {
  const out = {};
  for (const [label, values] of Object.entries(groups))
    [...new Set(values)].forEach((v, i) => {
      assert.ok(v.length >= 16, `${label} ${i + 1} is too short to search for (${v.length} characters)`);
      out[`${label} ${i + 1}`] = v;
    });
  return out;
}

test("the command line tool writes no secret anywhere", { skip: skip ?? false, timeout: 240_000 }, async () => {
  const home = join(work, "cli-home");
  const java = gameRecorder("cli");
  const config = [
    `-Dvexmoor.home=${home}`,
    `-Dvexmoor.api=${tap.base}`,
    `-Dvexmoor.manifest=${server.base}/feed/version.properties`,
    `-Dvexmoor.launcherfeed=${server.base}/downloads/launcher/latest.json`,
    `-Dvexmoor.java=${java.path}`,
  ];
  const outputs = [];
  // Answers handed to the page that carry the device trust to it: the page keeps that token.
  const trustCarriers = [];
  // Started without blocking: the relay answers the tool from this same process.
  const run = async (command, args, { carriesTrust = false } = {}) => {
    const argv = [...config, command, ...(args === undefined ? [] : [JSON.stringify(args)])];
    const r = await runTool(kCli, argv, { ...process.env, VEXMOOR_DEMO_HEADLESS: "1", VEXMOOR_DEMO_WORLD: tap.base });
    assert.equal(r.status, 0, `${command} failed: ${r.stdout} ${r.stderr}`);
    outputs.push([`${command} standard error`, r.stderr]);
    (carriesTrust ? trustCarriers : outputs).push([`${command} standard output`, r.stdout]);
    return { answer: JSON.parse(r.stdout), events: r.stderr.split("\n").filter((l) => l.startsWith("{")).map((l) => JSON.parse(l)) };
  };

  const user = { username: "Corvin Ash", password: "moss-under-iron" };
  await run("account_auth", { path: "/auth/account/register", body: { ...user, via: "launcher" } });
  const setup = await run("api_request", { method: "POST", path: "/auth/v2/2fa/setup", body: "{}" });
  const totp = join(kRoot, "server", "dist", "tools", "totp.js");
  const code = execFileSync(process.execPath, [totp, JSON.parse(setup.answer.body).secret], { encoding: "utf8" }).split(" ")[0];
  const confirm = await run(
    "api_request",
    { method: "POST", path: "/auth/v2/2fa/confirm", body: JSON.stringify({ code, remember: true, label: "Linux, desktop launcher" }) },
    { carriesTrust: true },
  );
  const trust = JSON.parse(confirm.answer.body).device_trust;
  assert.equal(typeof trust, "string");
  await run("sign_out");
  await run("account_auth", { path: "/auth/account/sign-in", body: { ...user, device_trust: trust } }, { carriesTrust: true });
  assert.equal((await run("session_get")).answer.signedIn, true);
  await run("client_update");
  await run("client_state");
  const play = await run("play", { req: { displayName: user.username, deviceTrust: trust } });
  assert.equal(play.events.find((e) => e.event === "client-exit")?.payload, 0, "the demo client ran to its end");
  const clientLog = readFileSync(join(home, "client.log"), "utf8");
  assert.match(clientLog, /bridge: fresh token/, "the demo client got a fresh token from the bridge");
  assert.match(clientLog, /^world: joined as Corvin Ash/m, "the demo client joined the world with its launch token");
  await run("launcher_update_check");
  await run("settings_get");

  const game = java.secrets();
  assert.ok(game.launch.length >= 1 && game.bridge.length >= 1, "the game was started with a launch token and the bridge");
  assert.deepEqual(game.onCommandLine, [], "no launch token on the game's command line");
  assert.deepEqual(readdirSync(join(home, "game-args")), [], "the argument file is gone");
  // The token the game started with was spent once, by the game, and by nobody before it.
  const [started] = game.launch;
  assert.deepEqual(tap.redeems.filter((r) => r.token === started), [{ token: started, status: 200 }]);
  const again = await fetch(`${server.base}/game/redeem`, { method: "POST", headers: { "content-type": "application/json" }, body: JSON.stringify({ token: started }) });
  assert.equal(again.status, 401, "a spent launch token is refused");
  const session = sessionToken(home);
  assert.ok(session && tap.secrets.has(session), "the session file holds the session the server gave");
  // Two launch tokens at least: the one the game started with and the bridge's fresh one.
  assert.ok(tap.secrets.size >= 4, `the server handed out sessions, launch tokens and a device trust (${tap.secrets.size})`);
  const secrets = labelled({
    "server secret": [...tap.secrets],
    "session token": [session],
    "device trust": [trust],
    "launch token": game.launch,
    "bridge secret": game.bridge,
    "game token": game.other,
  });
  const all = [...outputs, ...homeFiles(home)];
  assert.ok(all.some(([where]) => where === "client.log"));
  // The search itself finds what is there: the session file holds the session.
  assert.ok(leaks([[kSessionFile, readFileSync(join(home, kSessionFile))]], secrets).includes(`session token 1 in ${kSessionFile}`));
  console.log(`searched ${all.length} outputs for ${Object.keys(secrets).length} secrets`);
  assert.deepEqual(leaks(all, secrets), []);
  // The page's own answers may carry the device trust, and nothing else.
  assert.deepEqual(leaks(trustCarriers, Object.fromEntries(Object.entries(secrets).filter(([, v]) => v !== trust))), []);
});

test("the launcher window writes no secret in its log or its home", { skip: skip ?? windowMissing() ?? false, timeout: 300_000 }, async () => {
  const home = join(work, "window-home");
  const user = join(work, "window-user");
  const logPath = join(work, "window.log");
  const java = gameRecorder("window");
  const before = new Set(tap.secrets);
  mkdirSync(user, { recursive: true });
  // A session folder of its own for the single-instance guard.
  mkdirSync(join(user, "runtime"), { mode: 0o700 });
  const logFd = openSync(logPath, "w");
  const env = {
    ...process.env,
    HOME: user,
    XDG_RUNTIME_DIR: join(user, "runtime"),
    XDG_DATA_HOME: join(user, "data"),
    XDG_CACHE_HOME: join(user, "cache"),
    XDG_CONFIG_HOME: join(user, "config"),
    G_MESSAGES_DEBUG: "vexmoor",
    VEXMOOR_DEMO_HEADLESS: "1",
    VEXMOOR_DEMO_WORLD: tap.base,
  };
  const driver = await startDriver({ env, log: logFd });
  let session;
  const log = () => readFileSync(logPath, "utf8");
  try {
    session = await openSession(driver, kLauncher, [
      "--automation",
      `-Dvexmoor.home=${home}`,
      `-Dvexmoor.api=${tap.base}`,
      `-Dvexmoor.manifest=${server.base}/feed/version.properties`,
      `-Dvexmoor.launcherfeed=${server.base}/downloads/launcher/latest.json`,
      `-Dvexmoor.java=${java.path}`,
    ]);
    const click = async (xpath, ms) => (await session.waitFor(xpath, ms)).click();
    await click(byText("button", "Sign in with Vexmoor account"), 60_000);
    await (await session.waitFor(field("Username"))).type("Wrenna");
    await (await session.waitFor(field("Password"))).type("frostfall-demo");
    await click(byText("button", "Sign in"));
    await click(inDialog(byText("button", "Later")), 30_000);
    await session.until("no dialog left", async () => (await session.find("//div[@role='dialog']")).length === 0);

    const play = "//button[contains(@class,'btn-play')]";
    const line = "//span[contains(@class,'playpanel-line')]";
    const lineReads = async (text) => {
      const [element] = await session.find(line);
      return element && (await element.text()).trim() === text;
    };
    await session.until("the client installed at start", () => lineReads("Client up to date"), 90_000);
    await session.until("Play enabled", async () => (await session.waitFor(play)).enabled());
    await click(play);
    // The first Play asks for the look once.
    await session.until("the look asked or the game started", async () =>
      (await session.find(byText("h2", "Choose your visuals"))).length > 0 || (await lineReads("Started.")),
    90_000);
    if ((await session.find(byText("h2", "Choose your visuals"))).length > 0) {
      await click(`//*[contains(@class,'look-card')][.//*[normalize-space(.)='2011 Visuals']]`);
      await click(inDialog(byText("button", "Play")));
    }
    await session.until("Started.", () => lineReads("Started."), 90_000);
    await waitUntil("the game's bridge call in client.log", () => existsSync(join(home, "client.log")) && /bridge: fresh token/.test(readFileSync(join(home, "client.log"), "utf8")), 60_000);
    await waitUntil("the game's exit and the refresh after it", () => {
      const text = log();
      const played = text.lastIndexOf("command play answered");
      return played >= 0 && /command client_state answered/.test(text.slice(played));
    }, 60_000);
    await waitUntil("the launcher update check", () => /command launcher_update_check (answered|failed)/.test(log()), 60_000);
    // Gone once the game has read it, while the launcher still runs.
    await waitUntil("the argument file's removal", () => readdirSync(join(home, "game-args")).length === 0, 60_000);
    assert.match(log(), /command api_request answered/);
  } catch (e) {
    console.log(`--- launcher log\n${log().split("\n").slice(-40).join("\n")}`);
    throw e;
  } finally {
    await session?.close();
    await driver.stop();
    await waitUntil("the launcher's exit", () => spawnSync("pgrep", ["-f", `vexmoor.home=${home}`]).status !== 0, 30_000).catch(() => {});
  }

  const game = java.secrets();
  assert.ok(game.launch.length >= 1 && game.bridge.length >= 1, "the game was started with a launch token and the bridge");
  assert.deepEqual(game.onCommandLine, [], "no launch token on the game's command line");
  for (const started of game.launch) assert.deepEqual(tap.redeems.filter((r) => r.token === started), [{ token: started, status: 200 }]);
  const token = sessionToken(home);
  assert.ok(token && tap.secrets.has(token), "the session file holds the session the server gave");
  const secrets = labelled({
    "server secret": [...tap.secrets].filter((s) => !before.has(s)),
    "session token": [token],
    "launch token": game.launch,
    "bridge secret": game.bridge,
    "game token": game.other,
  });
  const outputs = [["the window's log", readFileSync(logPath)], ...homeFiles(home)];
  console.log(`searched ${outputs.length} outputs for ${Object.keys(secrets).length} secrets`);
  assert.deepEqual(leaks(outputs, secrets), []);
});
