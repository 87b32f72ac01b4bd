// The launcher window visiting every screen in a loop for SOAK_MINUTES (default 30), signed in
// on the demo server: its process tree's PSS, threads and open descriptors after the first
// loop and at the end (PSS within 5%, threads and descriptors flat), each read back on the
// home after a moment's rest. Ends by itself.
// With SHOTS_DIR, a screenshot of each screen of the first loop goes there.
// Then the window is minimised for MINIMISED_SECONDS (default 60): PSS then, below the first
// loop's. Env: LAUNCHER, XICONIFY (the tool that minimises without a window manager),
// SOAK_MINUTES, MINIMISED_SECONDS, SOAK_SCREENS (names of the screens to visit, comma-separated,
// to find which one grows: the home is visited between them; every screen by default).
import { execFileSync } from "node:child_process";
import { setTimeout as sleep } from "node:timers/promises";
import { openLauncherWindow } from "../../tests/window/launcherWindow.mjs";
import { literal } from "../../tests/window/webdriver.mjs";
import { footprint, launcherPid, row } from "./procTree.mjs";

const minutes = Number(process.env.SOAK_MINUTES ?? 30);
const minimisedSeconds = Number(process.env.MINIMISED_SECONDS ?? 60);
// A screen is shown when the page is on it (its navigation button marked, or its route in the
// address), its own part of the page has drawn, nothing in it still loads, its pictures are in
// and its 3D views have drawn: a visit that moves on earlier measures a page that never drew it.
const kShown = `const [label, route] = arguments;
  const on = label
    ? [...document.querySelectorAll("nav.navcol .navbtn")].some((b) => b.getAttribute("aria-current") === "page" && b.textContent.trim() === label)
    : location.hash === "#" + route;
  const main = document.querySelector("main.main");
  return on && !!main && main.children.length > 0 && !main.querySelector(".loading") && main.textContent.trim().length > 0
    && [...main.querySelectorAll("img")].every((i) => i.complete)
    && [...main.querySelectorAll("canvas.model-view-canvas")].every((c) => c.classList.contains("shown"))`;
// Readings at the end, one loop apart.
const kEndReadings = 5;
// Screens the navigation does not list.
const kMoreRoutes = ["/store/tokens", "/store/bonds", "/store/my-shop", "/page/wiki"];

const w = await openLauncherWindow();
let failed = false;
try {
  await w.signIn();
  const pid = launcherPid(w.home);
  if (!pid) throw new Error("the launcher's process was not found");
  const labels = await w.session.execute(`return [...document.querySelectorAll("nav.navcol .navlabel")].map((l) => l.textContent.trim())`);
  const every = [...labels.map((label) => ({ name: label, label })), ...kMoreRoutes.map((route) => ({ name: route, route }))];
  const chosen = (process.env.SOAK_SCREENS ?? "").split(",").map((n) => n.trim()).filter(Boolean);
  const unknown = chosen.filter((n) => !every.some((v) => v.name === n));
  if (unknown.length > 0) throw new Error(`no screen named ${unknown.join(", ")}; the screens are ${every.map((v) => v.name).join(", ")}`);
  // The home first: the readings are taken there.
  const visits = chosen.length === 0 ? every : [every[0], ...every.filter((v) => chosen.includes(v.name) && v !== every[0])];

  const visit = async (v, shoot) => {
    if (v.label) await w.click(`//nav[contains(@class,"navcol")]//*[contains(@class,"navbtn")][normalize-space(.)=${literal(v.label)}]`);
    else await w.session.execute(`location.hash = ${JSON.stringify(v.route)}`);
    try {
      await w.session.until(`${v.name} shown`, async () => w.session.execute(kShown, [v.label ?? null, v.route ?? null]), 60_000);
    } catch (e) {
      console.log(`  ${v.name}: ${e.message}`);
    }
    if (shoot) await w.shot(`soak-${v.name.replace(/[^A-Za-z0-9]+/g, "-").replace(/^-|-$/g, "")}.png`);
  };

  // Both readings are taken the same way: back on the home, given a moment to let go of what it dropped.
  const settled = async () => {
    await visit(visits[0], false);
    await sleep(5_000);
    return footprint(pid);
  };
  const started = Date.now();
  for (const v of visits) await visit(v, !!process.env.SHOTS_DIR);
  const first = await settled();
  let loops = 1;
  const show = (f) => `PSS ${(f.pssKib / 1024).toFixed(1)} MiB, ${f.threads} threads, ${f.fds} descriptors`;
  console.log(`screens: ${visits.map((v) => v.name).join(", ")}`);
  console.log(`after the first loop (${((Date.now() - started) / 1000).toFixed(0)} s): ${show(first)}`);
  while (Date.now() - started < minutes * 60_000) {
    for (const v of visits) await visit(v, false);
    loops++;
    if (loops % 10 === 0) console.log(`  loop ${loops}: ${show(footprint(pid))}`);
  }
  // The page's memory rises and falls by tens of MiB as its garbage is collected, and WebKit's
  // compiler and collector threads come and go, so one reading falls anywhere on that saw: the
  // end's figures are the lowest of the last few loops' readings, which a leak raises too.
  const ends = [await settled()];
  console.log(`at the end (${loops} loops, ${((Date.now() - started) / 60_000).toFixed(1)} min): ${show(ends[0])}`);
  for (let more = 0; more < kEndReadings - 1; more++) {
    for (const v of visits) await visit(v, false);
    ends.push(await settled());
    console.log(`  one loop more: ${show(ends.at(-1))}`);
  }
  const lowest = (key) => Math.min(...ends.map((f) => f[key]));
  const last = { pssKib: lowest("pssKib"), threads: lowest("threads"), fds: lowest("fds") };
  console.log(`lowest PSS of the last ${ends.length} readings: ${(last.pssKib / 1024).toFixed(1)} MiB`);
  const mib = (kib) => `${(kib / 1024).toFixed(1)} MiB`;
  const over = chosen.length === 0 ? "every screen" : `${chosen.join(", ")} and the home`;
  console.log(row(`Soak ${minutes} min over ${over}, PSS at the end (lowest of the last ${ends.length} loops)`, `after the first loop ${mib(first.pssKib)}`, mib(last.pssKib), last.pssKib / first.pssKib, "<= 1.05"));
  // Minimised as a window manager does it; the page must see itself hidden before the wait counts.
  const iconify = (how) => execFileSync(process.env.XICONIFY, [how, String(pid)]);
  iconify("hide");
  await w.session.until("the page hidden", async () => (await w.session.execute("return document.visibilityState")) === "hidden", 30_000);
  await sleep(minimisedSeconds * 1000);
  const minimised = footprint(pid);
  iconify("show");
  console.log(`minimised for ${minimisedSeconds} s: ${show(minimised)}`);
  console.log(row(`Soak ${minutes} min, PSS after ${minimisedSeconds} s minimised`, `after the first loop ${mib(first.pssKib)}`, mib(minimised.pssKib), minimised.pssKib / first.pssKib, "< 1.00"));
  console.log(row(`Soak ${minutes} min, threads at the end (lowest of the last ${ends.length} loops)`, `after the first loop ${first.threads}`, String(last.threads), last.threads / first.threads, "flat (1.00)"));
  console.log(row(`Soak ${minutes} min, open descriptors at the end (lowest of the last ${ends.length} loops)`, `after the first loop ${first.fds}`, String(last.fds), last.fds / first.fds, "flat (1.00)"));
} catch (e) {
  failed = true;
  console.log(`the soak stopped: ${e.message}\n--- launcher log\n${w.log().split("\n").slice(-40).join("\n")}`);
} finally {
  await w.close();
}
process.exit(failed ? 1 : 0);
