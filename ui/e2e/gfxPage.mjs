// A small page for the 3D and icon code in Chromium: the bundled harness
// (gfxHarness.mjs) served from 127.0.0.1 with a canvas to draw on.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join, normalize, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { bundle } from "../tools/iconBuild.mjs";

export const kChromium = process.env.CHROMIUM_PATH ?? "/usr/bin/chromium";

// The project's Chromium flags, with WebGL on the software renderer.
const kFlags = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
];

const kPage = `<!doctype html>
<html><head><meta charset="utf-8"><title>gfx</title>
<style>body{margin:0;background:#1a150f} canvas{display:block;width:200px;height:200px}</style></head>
<body><canvas id="view"></canvas>
<script type="module">
  import * as gfx from "/gfxHarness.js";
  window.gfx = gfx;
  document.body.dataset.ready = "yes";
</script></body></html>`;

const kTypes = { ".js": "text/javascript", ".html": "text/html" };

/** Bundles the harness and serves it; `close` stops the server and removes the bundle. */
export async function startGfxPage() {
  const here = dirname(fileURLToPath(import.meta.url));
  const outDir = mkdtempSync(join(tmpdir(), "vexmoor-gfx-page-"));
  await bundle(join(here, "gfxHarness.mjs"), { outDir });
  const server = createServer((req, res) => {
    const path = new URL(req.url, "http://x").pathname;
    if (path === "/") {
      res.writeHead(200, { "content-type": kTypes[".html"] });
      res.end(kPage);
      return;
    }
    const file = normalize(join(outDir, decodeURIComponent(path)));
    try {
      if (!file.startsWith(outDir + sep)) throw new Error("outside");
      const body = readFileSync(file);
      res.writeHead(200, { "content-type": kTypes[file.slice(file.lastIndexOf("."))] ?? "application/octet-stream" });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    base: `http://127.0.0.1:${server.address().port}`,
    async close() {
      await new Promise((resolve) => server.close(resolve));
      rmSync(outDir, { recursive: true, force: true });
    },
  };
}

/** Chromium with software WebGL (or with every 3D interface off). */
export async function launchGfxBrowser({ webgl = true } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "vexmoor-gfx-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: kChromium,
    headless: true,
    args: webgl ? kFlags : [...kFlags, "--disable-3d-apis"],
    viewport: { width: 400, height: 300 },
  });
  return {
    context,
    async open(base) {
      const page = await context.newPage();
      const errors = [];
      page.on("pageerror", (e) => errors.push(e.message));
      await page.goto(base);
      await page.locator("body[data-ready=yes]").waitFor();
      return { page, errors };
    },
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
