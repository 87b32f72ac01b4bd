// CPU the launcher's whole process tree uses over a quiet minute on the home screen, signed
// in on the demo server: at rest (the player's "no animations" choice, so the character
// card's 3D view holds still) and with the 3D view spinning on the software renderer.
// The anchor is the bare WebKitGTK window idle on the same page for the same time.
// Env: LAUNCHER, BARE (the bare window), PAGE (its folder), IDLE_SECONDS (default 60).
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { openLauncherWindow } from "../../tests/window/launcherWindow.mjs";
import { cpuBetween, cpuSeconds, launcherPid, row } from "./procTree.mjs";

const seconds = Number(process.env.IDLE_SECONDS ?? 60);
// Start-up work (first requests, icons, the model) is over well before this.
const kSettleMs = 10_000;

async function cpuShare(pid) {
  const before = cpuSeconds(pid);
  await sleep(seconds * 1000);
  return (100 * cpuBetween(before, cpuSeconds(pid))) / seconds;
}

async function bare() {
  const work = mkdtempSync(join(tmpdir(), "vexmoor-idle-bare-"));
  const child = spawn(process.env.BARE, [process.env.PAGE], {
    env: { ...process.env, HOME: work, XDG_DATA_HOME: join(work, "data"), XDG_CACHE_HOME: join(work, "cache") },
    stdio: ["ignore", "ignore", "pipe"],
  });
  let log = "";
  child.stderr.on("data", (d) => (log += d));
  while (!/page painted at/.test(log)) {
    if (child.exitCode !== null) throw new Error(`the bare window ended: ${log}`);
    await sleep(100);
  }
  await sleep(kSettleMs);
  const share = await cpuShare(child.pid);
  child.kill();
  rmSync(work, { recursive: true, force: true });
  return share;
}

async function launcher(rest) {
  const env = {};
  if (rest) {
    const config = mkdtempSync(join(tmpdir(), "vexmoor-idle-config-"));
    mkdirSync(join(config, "gtk-3.0"));
    writeFileSync(join(config, "gtk-3.0", "settings.ini"), "[Settings]\ngtk-enable-animations=false\n");
    env.XDG_CONFIG_HOME = config;
  }
  const w = await openLauncherWindow({ env });
  try {
    await w.signIn();
    await w.session.waitFor("//div[contains(@class,'charcard')]//canvas[contains(@class,'shown')]", 120_000);
    const pid = launcherPid(w.home);
    if (!pid) throw new Error("the launcher's process was not found");
    await sleep(kSettleMs);
    return await cpuShare(pid);
  } finally {
    await w.close();
    if (env.XDG_CONFIG_HOME) rmSync(env.XDG_CONFIG_HOME, { recursive: true, force: true });
  }
}

const anchor = await bare();
const atRest = await launcher(true);
const spinning = await launcher(false);
const pct = (v) => `${v.toFixed(2)}%`;
console.log(`CPU of the process tree over ${seconds} s, in % of one core`);
console.log(`  bare window idle:                 ${pct(anchor)}`);
console.log(`  launcher, home at rest:           ${pct(atRest)}`);
console.log(`  launcher, home, 3D view spinning: ${pct(spinning)}`);
console.log(row(`CPU at rest, home screen, ${seconds} s`, `bare WebKitGTK window idle ${pct(anchor)}`, pct(atRest), atRest / anchor, "< 1% of a core"));
console.log(row(`CPU with the 3D view spinning, ${seconds} s`, `bare WebKitGTK window idle ${pct(anchor)}`, pct(spinning), spinning / anchor, "< 15% of a core"));
process.exit(0);
