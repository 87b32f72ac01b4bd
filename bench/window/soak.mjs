// The launcher window visiting every screen in a loop for SOAK_MINUTES (default 30), signed in
// on the demo server: its process tree's PSS, threads and open descriptors after the first
// loop and at the end (PSS within 5%, threads and descriptors flat). Ends by itself.
// With SHOTS_DIR, a screenshot of each screen of the first loop goes there.
// Env: LAUNCHER, SOAK_MINUTES.
import { setTimeout as sleep } from "node:timers/promises";
import { openLauncherWindow } from "../../tests/window/launcherWindow.mjs";
import { literal } from "../../tests/window/webdriver.mjs";
import { footprint, launcherPid, row } from "./procTree.mjs";

const minutes = Number(process.env.SOAK_MINUTES ?? 30);
// A screen is shown when its own part of the page has drawn, nothing in it still loads and
// its pictures are in.
const kShown = `const main = document.querySelector("main.main");
  return !!main && main.children.length > 0 && !main.querySelector(".loading") && main.textContent.trim().length > 0
    && [...main.querySelectorAll("img")].every((i) => i.complete)`;
// Screens the navigation does not list.
const kMoreRoutes = ["/store/tokens", "/store/bonds", "/store/my-shop", "/page/wiki"];

const w = await openLauncherWindow();
let failed = false;
try {
  await w.signIn();
  const pid = launcherPid(w.home);
  if (!pid) throw new Error("the launcher's process was not found");
  const labels = await w.session.execute(`return [...document.querySelectorAll("nav.navcol .navlabel")].map((l) => l.textContent.trim())`);
  const visits = [...labels.map((label) => ({ name: label, label })), ...kMoreRoutes.map((route) => ({ name: route, route }))];

  const visit = async (v, shoot) => {
    if (v.label) await w.click(`//nav[contains(@class,"navcol")]//*[contains(@class,"navbtn")][normalize-space(.)=${literal(v.label)}]`);
    else await w.session.execute(`location.hash = ${JSON.stringify(v.route)}`);
    try {
      await w.session.until(`${v.name} shown`, async () => w.session.execute(kShown), 60_000);
    } catch (e) {
      console.log(`  ${v.name}: ${e.message}`);
    }
    if (shoot) await w.shot(`soak-${v.name.replace(/[^A-Za-z0-9]+/g, "-").replace(/^-|-$/g, "")}.png`);
  };

  const started = Date.now();
  for (const v of visits) await visit(v, !!process.env.SHOTS_DIR);
  const first = footprint(pid);
  let loops = 1;
  const show = (f) => `PSS ${(f.pssKib / 1024).toFixed(1)} MiB, ${f.threads} threads, ${f.fds} descriptors`;
  console.log(`after the first loop (${((Date.now() - started) / 1000).toFixed(0)} s): ${show(first)}`);
  while (Date.now() - started < minutes * 60_000) {
    for (const v of visits) await visit(v, false);
    loops++;
    if (loops % 10 === 0) console.log(`  loop ${loops}: ${show(footprint(pid))}`);
  }
  // Back on the home, as the player leaves it, and given a moment to let go of what it dropped.
  await visit(visits[0], false);
  await sleep(5_000);
  const last = footprint(pid);
  console.log(`at the end (${loops} loops, ${((Date.now() - started) / 60_000).toFixed(1)} min): ${show(last)}`);
  const mib = (kib) => `${(kib / 1024).toFixed(1)} MiB`;
  console.log(row(`Soak ${minutes} min over every screen, PSS at the end`, `after the first loop ${mib(first.pssKib)}`, mib(last.pssKib), last.pssKib / first.pssKib, "<= 1.05"));
  console.log(row(`Soak ${minutes} min, threads at the end`, `after the first loop ${first.threads}`, String(last.threads), last.threads / first.threads, "flat (1.00)"));
  console.log(row(`Soak ${minutes} min, open descriptors at the end`, `after the first loop ${first.fds}`, String(last.fds), last.fds / first.fds, "flat (1.00)"));
} catch (e) {
  failed = true;
  console.log(`the soak stopped: ${e.message}\n--- launcher log\n${w.log().split("\n").slice(-40).join("\n")}`);
} finally {
  await w.close();
}
process.exit(failed ? 1 : 0);
