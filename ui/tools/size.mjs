#!/usr/bin/env node
// The gzipped size of the page's scripts and styles in dist/: the whole portal, and the part
// index.html loads before the first paint (its module scripts, their static imports, its
// style sheets). Code behind a dynamic import() comes later and counts only in the whole.
// With --rows it also prints the two figures as bench table rows.
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { dirname, join, posix } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

export const kGoals = { wholeKb: 150, firstKb: 60 };

/** The relative paths a script imports statically (import ... from "x", import "x", export ... from "x"). */
export function staticImports(code) {
  const found = new Set();
  // No quote or parenthesis may come between the keyword and its address: import("x") is dynamic.
  const pattern = /\b(?:import|export)\s*(?:[^"'`()]*?\bfrom\s*)?["']([^"']+)["']/g;
  for (const match of code.matchAll(pattern)) {
    if (match[1].startsWith(".") || match[1].startsWith("/")) found.add(match[1]);
  }
  return [...found];
}

/** The files (relative to dist/) index.html needs before its first paint. */
export function firstPaintFiles(html, read) {
  const files = new Set();
  const visit = (path) => {
    if (files.has(path)) return;
    const code = read(path);
    if (code === null) return;
    files.add(path);
    if (!path.endsWith(".js")) return;
    for (const target of staticImports(code)) {
      const next = target.startsWith("/") ? target.slice(1) : posix.normalize(posix.join(posix.dirname(path), target));
      visit(next);
    }
  };
  const tags = html.match(/<(?:script|link)\b[^>]*>/g) ?? [];
  for (const tag of tags) {
    const address = tag.match(/\b(?:src|href)=["']([^"']+)["']/)?.[1];
    if (!address || /^[a-z]+:/i.test(address)) continue;
    const isModule = tag.startsWith("<script") && /type=["']module["']/.test(tag);
    const isStyle = /rel=["']stylesheet["']/.test(tag);
    const isPreload = /rel=["']modulepreload["']/.test(tag);
    if (isModule || isStyle || isPreload) visit(address.replace(/^\//, ""));
  }
  return [...files];
}

const gz = (bytes) => gzipSync(bytes, { level: 9 }).length;
const kb = (bytes) => (bytes / 1024).toFixed(1);

/** Sizes in bytes, gzipped: { whole: {js, css}, first: {js, css} }. */
export function measure(dist) {
  const text = (path) => {
    const full = join(dist, path);
    return existsSync(full) ? readFileSync(full, "utf8") : null;
  };
  const sizes = { whole: { js: 0, css: 0 }, first: { js: 0, css: 0 } };
  const sizeOf = new Map();
  for (const name of readdirSync(join(dist, "app"))) {
    const kind = name.endsWith(".js") ? "js" : name.endsWith(".css") ? "css" : null;
    if (!kind) continue;
    const size = gz(readFileSync(join(dist, "app", name)));
    sizeOf.set(`app/${name}`, size);
    sizes.whole[kind] += size;
  }
  for (const path of firstPaintFiles(readFileSync(join(dist, "index.html"), "utf8"), text)) {
    const kind = path.endsWith(".js") ? "js" : path.endsWith(".css") ? "css" : null;
    if (kind) sizes.first[kind] += sizeOf.get(path) ?? gz(readFileSync(join(dist, path)));
  }
  return sizes;
}

function main() {
  const dist = join(dirname(fileURLToPath(import.meta.url)), "..", "dist");
  const { whole, first } = measure(dist);
  const share = whole.js ? Math.round((100 * first.js) / whole.js) : 0;
  console.log(`scripts ${kb(whole.js)} KiB gzipped, styles ${kb(whole.css)} KiB gzipped (whole portal)`);
  console.log(`first screen: scripts ${kb(first.js)} KiB gzipped (${share}% of the scripts), styles ${kb(first.css)} KiB gzipped`);
  if (process.argv.includes("--rows")) {
    console.log(`ROW|Page scripts, whole portal (gzipped)|goal ${kGoals.wholeKb} KiB|${kb(whole.js)} KiB|${(whole.js / 1024 / kGoals.wholeKb).toFixed(2)}|<= 1.0`);
    console.log(`ROW|Page scripts before the first paint (gzipped)|goal ${kGoals.firstKb} KiB|${kb(first.js)} KiB|${(first.js / 1024 / kGoals.firstKb).toFixed(2)}|<= 1.0`);
  }
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) main();
