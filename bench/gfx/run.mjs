#!/usr/bin/env node
// Item icons per second for a 1,000-face model in Node and in Chromium (goal:
// at least 2,000 a second on the 2-core machine), and the 3D viewer's frame
// time for a 5,000-face model on Chromium's software renderer. Side by side in one run.
import { rmSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { bundle } from "../../ui/tools/iconBuild.mjs";
import { launchGfxBrowser, startGfxPage } from "../../ui/e2e/gfxPage.mjs";
import { sphereModel } from "./models.mjs";

const kUi = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "ui");
const seconds = Number(process.env.SECONDS_PER_RUN ?? 3);
const icon1000 = sphereModel(20, 25);
const view5000 = sphereModel(50, 50);

async function nodeIcons() {
  const path = await bundle(join(kUi, "tools", "iconLib.mjs"));
  try {
    const lib = await import(pathToFileURL(path).href);
    const model = lib.decodeModel(icon1000);
    const tables = new lib.IconTables();
    lib.rasteriseIcon(model, tables); // palette made once, as in the page
    let n = 0;
    const start = performance.now();
    while (performance.now() - start < seconds * 1000) {
      for (let i = 0; i < 50; i++) lib.rasteriseIcon(model, tables);
      n += 50;
    }
    return (n * 1000) / (performance.now() - start);
  } finally {
    rmSync(dirname(path), { recursive: true, force: true });
  }
}

async function browserRuns() {
  const page = await startGfxPage();
  const browser = await launchGfxBrowser();
  try {
    const { page: tab } = await browser.open(page.base);
    const iconsPerSecond = await tab.evaluate(
      ([json, s]) => {
        const model = gfx.decodeModel(json);
        const tables = new gfx.IconTables();
        gfx.rasteriseIcon(model, tables);
        let n = 0;
        const start = performance.now();
        while (performance.now() - start < s * 1000) {
          for (let i = 0; i < 50; i++) gfx.rasteriseIcon(model, tables);
          n += 50;
        }
        return (n * 1000) / (performance.now() - start);
      },
      [icon1000, seconds],
    );
    const frame = await tab.evaluate(
      async ([json, s]) => {
        const canvas = document.getElementById("view");
        canvas.style.width = "400px";
        canvas.style.height = "400px";
        const times = [];
        const raf = window.requestAnimationFrame.bind(window);
        let gl = null;
        // Time each of the viewer's frames until its pixels are there (reading one back waits for them).
        const one = new Uint8Array(4);
        window.requestAnimationFrame = (cb) =>
          raf((t) => {
            const start = performance.now();
            cb(t);
            gl?.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, one);
            times.push(performance.now() - start);
          });
        const viewer = gfx.createViewer(canvas, { spin: true, spinSpeed: 1, maxPixelRatio: 1 });
        gl = canvas.getContext("webgl");
        await viewer.setModel(gfx.decodeModel(json));
        const start = performance.now();
        await new Promise((resolve) => {
          const wait = () => (performance.now() - start > s * 1000 ? resolve() : raf(wait));
          raf(wait);
        });
        viewer.release();
        times.sort((a, b) => a - b);
        return { frames: times.length, median: times[times.length >> 1], p90: times[Math.floor(times.length * 0.9)] };
      },
      [view5000, seconds],
    );
    return { iconsPerSecond, frame };
  } finally {
    await browser.close();
    await page.close();
  }
}

const node = await nodeIcons();
const chromium = await browserRuns();
console.log(`icons, 1,000-face model, 36 x 32: Node ${Math.round(node)}/s, Chromium ${Math.round(chromium.iconsPerSecond)}/s (goal >= 2000/s)`);
console.log(
  `viewer, 5,000-face model at 400 x 400 on the software renderer: median ${chromium.frame.median.toFixed(1)} ms, ` +
    `90th percentile ${chromium.frame.p90.toFixed(1)} ms over ${chromium.frame.frames} frames`,
);
console.log(`ROW|Item icons per second, Node|goal 2000/s|${Math.round(node)}/s|${(node / 2000).toFixed(2)}|>= 1.0`);
console.log(`ROW|Item icons per second, Chromium|goal 2000/s|${Math.round(chromium.iconsPerSecond)}/s|${(chromium.iconsPerSecond / 2000).toFixed(2)}|>= 1.0`);
console.log(`ROW|3D viewer frame, 5,000 faces at 400 x 400, software|one frame at 60 Hz 16.7 ms|${chromium.frame.median.toFixed(1)} ms|${(chromium.frame.median / (1000 / 60)).toFixed(2)}|<= 1.0`);
