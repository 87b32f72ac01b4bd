#!/usr/bin/env node
// Prints the gzipped size of the page's scripts and styles in dist/.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

const dir = join(import.meta.dirname ?? new URL(".", import.meta.url).pathname, "..", "dist", "app");
let js = 0;
let css = 0;
for (const name of readdirSync(dir)) {
  const size = gzipSync(readFileSync(join(dir, name)), { level: 9 }).length;
  if (name.endsWith(".js")) js += size;
  else if (name.endsWith(".css")) css += size;
}
console.log(`scripts ${(js / 1024).toFixed(1)} KiB gzipped, styles ${(css / 1024).toFixed(1)} KiB gzipped`);
