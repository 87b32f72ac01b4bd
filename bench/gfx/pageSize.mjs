// The page's scripts as the player downloads them, gzipped: what loads at start (the
// entry and what it imports without waiting) and what loads only when needed (the 3D
// viewer, the icon code and its worker, other lazy screens). Reads ui/dist after a build.
import { readFileSync, readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const kDist = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "ui", "dist");
const kBudget = 150;

const html = readFileSync(join(kDist, "index.html"), "utf8");
const entry = html.match(/<script type="module"[^>]*src="\/app\/([^"]+)"/)?.[1];
if (!entry) throw new Error("no entry script in ui/dist/index.html: build the page first");
const files = readdirSync(join(kDist, "app")).filter((f) => f.endsWith(".js"));
const kib = (name) => gzipSync(readFileSync(join(kDist, "app", name)), { level: 9 }).length / 1024;

// What the entry imports at once, and what those import: static imports only.
const atStart = new Set();
const walk = (name) => {
  if (atStart.has(name)) return;
  atStart.add(name);
  const text = readFileSync(join(kDist, "app", name), "utf8");
  for (const m of text.matchAll(/(?:^|[;}\s])(?:import|export)\s*(?:[\w${},*\s]+from\s*)?["']\.\/([^"']+\.js)["']/g)) walk(m[1]);
};
walk(entry);

const group = (pattern) => files.filter((f) => pattern.test(f));
const sum = (list) => list.reduce((a, f) => a + kib(f), 0);
const start = sum([...atStart]);
const viewer = group(/^viewer-/);
const icons = group(/^(iconRunner|iconWorker|pageIcons|texels)-/);
const total = sum(files);
const fmt = (n) => `${n.toFixed(1)} KiB`;

console.log(`page scripts, gzipped: ${fmt(total)} in all (budget ${kBudget} KiB); at start ${fmt(start)} (${[...atStart].join(", ")})`);
console.log(`  loaded when a view needs it: 3D viewer ${fmt(sum(viewer))} (${viewer.join(", ")}), icons ${fmt(sum(icons))} (${icons.join(", ")})`);
const early = [...viewer, ...icons].filter((f) => atStart.has(f));
if (early.length > 0) console.log(`  NOTE: loaded at start although only views need them: ${early.join(", ")}`);
if (total > kBudget) console.log(`  NOTE: over the ${kBudget} KiB budget`);
