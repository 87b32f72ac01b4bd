// Bundles one entry module of the page's TypeScript into a single ES module
// file with Vite (already a dependency), for Node tools and test pages.
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { build } from "vite";

/** Builds `entry` into a fresh temporary folder; answers the bundle's path. */
export async function bundle(entry, { minify = false, outDir = mkdtempSync(join(tmpdir(), "vexmoor-gfx-")) } = {}) {
  const name = basename(entry).replace(/\.[^.]+$/, "");
  await build({
    configFile: false,
    logLevel: "silent",
    publicDir: false,
    build: {
      outDir,
      emptyOutDir: true,
      minify,
      target: "es2022",
      lib: { entry, formats: ["es"], fileName: () => `${name}.js` },
    },
  });
  return join(outDir, `${name}.js`);
}
