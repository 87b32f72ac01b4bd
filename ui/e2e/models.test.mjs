// The demo server's own models in the page, on Chromium's software WebGL: the home's
// character card and model block drawn in 3D, and `npm run icon` drawing exactly the icon
// the page's worker draws for a model the server sends.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { inflateSync } from "node:zlib";
import { chromiumMissing } from "./browser.mjs";
import { demoServerMissing, startDemoServer } from "./demoServer.mjs";
import { launchGfxBrowser, startGfxPage } from "./gfxPage.mjs";

const kUi = join(dirname(fileURLToPath(import.meta.url)), "..");
const kShots = process.env.SHOTS_DIR ?? join(kUi, "test-results");
const skip = chromiumMissing() ?? demoServerMissing();

/** Width, height and RGBA bytes of a PNG written without filters (the page's and the icon tool's). */
function readPng(bytes) {
  const width = bytes.readUInt32BE(16);
  const height = bytes.readUInt32BE(20);
  const idat = [];
  for (let at = 8; at < bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    if (bytes.toString("ascii", at + 4, at + 8) === "IDAT") idat.push(bytes.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) raw.copy(rgba, y * width * 4, y * (width * 4 + 1) + 1, (y + 1) * (width * 4 + 1));
  return { width, height, rgba };
}

/** How many pixels of an element's picture are drawn, and how many are bluish, counted in the browser. */
async function pixelsOf(page, locator) {
  const png = (await locator.screenshot()).toString("base64");
  return page.evaluate(async (b64) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height).getContext("2d");
    c.drawImage(bitmap, 0, 0);
    const { data } = c.getImageData(0, 0, bitmap.width, bitmap.height);
    const [r0, g0, b0] = [data[0], data[1], data[2]]; // the slot's own colour at the corner
    let drawn = 0;
    let blue = 0;
    for (let i = 0; i < data.length; i += 4) {
      const [r, g, b] = [data[i], data[i + 1], data[i + 2]];
      if (Math.abs(r - r0) + Math.abs(g - g0) + Math.abs(b - b0) > 40) drawn++;
      if (b > r + 40 && b > 120) blue++;
    }
    return { drawn, blue, all: data.length / 4 };
  }, png);
}

describe("models of the demo server", { skip: skip ?? false }, () => {
  let server;
  let browser;
  let harness;
  const work = mkdtempSync(join(tmpdir(), "vexmoor-models-"));
  before(async () => {
    mkdirSync(kShots, { recursive: true });
    [server, harness] = await Promise.all([startDemoServer(), startGfxPage()]);
    browser = await launchGfxBrowser();
  });
  after(async () => {
    await browser?.close();
    await Promise.all([server?.close(), harness?.close()]);
    rmSync(work, { recursive: true, force: true });
  });

  test("the home shows the player's character and the model block's sword in 3D", async () => {
    const signIn = await fetch(`${server.base}/api/auth/account/sign-in`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ username: "Wrenna", password: "frostfall-demo", label: "Linux, test", via: "launcher" }),
    });
    const { session } = await signIn.json();
    const page = await browser.context.newPage();
    const warnings = [];
    page.on("console", (m) => m.type() === "warning" && warnings.push(m.text()));
    try {
      await page.setViewportSize({ width: 1280, height: 830 });
      await page.addInitScript((token) => localStorage.setItem("vexmoor.session", token), session);
      await page.goto(`${server.base}/#/home`);

      const character = page.locator(".charcard canvas.shown");
      await character.waitFor();
      assert.equal(await character.getAttribute("aria-label"), "Wrenna of Hollowmere in 3D, wearing their gear");
      assert.equal(await character.getAttribute("title"), "Drag to turn, scroll to zoom, double-click to reset");
      assert.equal(await page.locator(".charcard .model-view-placeholder.gone img").getAttribute("alt"), "Wrenna of Hollowmere, as created, without items");
      const figure = await pixelsOf(page, character);
      assert.ok(figure.drawn > figure.all * 0.1, `the character is drawn: ${JSON.stringify(figure)}`);
      await page.locator(".charcard").scrollIntoViewIfNeeded();
      await page.screenshot({ path: join(kShots, "models-home-1280x830.png") });

      const sword = page.locator(".blk-model canvas.shown");
      await sword.waitFor();
      assert.equal(await sword.getAttribute("aria-label"), "A frostbrand blade, turning");
      const blade = await pixelsOf(page, sword);
      assert.ok(blade.blue > 50, `the frostbrand blade is blue: ${JSON.stringify(blade)}`);
      await page.screenshot({ path: join(kShots, "models-block-1280x830.png") });

      // Another character: its own model takes the card's view.
      await page.getByRole("combobox", { name: "Character" }).selectOption({ label: "Thistlewick" });
      await page.locator(".charcard canvas.shown[aria-label='Thistlewick in 3D, wearing their gear']").waitFor();

      await page.setViewportSize({ width: 400, height: 830 });
      await page.locator(".charcard").scrollIntoViewIfNeeded();
      await page.screenshot({ path: join(kShots, "models-home-400.png") });
      assert.deepEqual(warnings.filter((w) => /3D (model|character) unavailable/.test(w)), []);
    } finally {
      await page.close();
    }
  });

  test("npm run icon draws exactly the icon the page's worker draws of a demo model", async () => {
    const { page } = await browser.open(harness.base);
    try {
      // A plain blade, a cloak with an animated texture, and a see-through potion.
      for (const id of [4151, 1305, 2434]) {
        const json = await (await fetch(`${server.base}/launcher/v2/model/item/${id}`)).json();
        const modelPath = join(work, `${id}.json`);
        writeFileSync(modelPath, JSON.stringify(json));
        const out = join(work, `${id}.png`);
        const run = spawnSync(process.execPath, [join(kUi, "tools", "icon.mjs"), modelPath, out, "--crop", "--scale", "2"], { encoding: "utf8" });
        assert.equal(run.status, 0, run.stderr);
        const fromPage = await page.evaluate(async (model) => {
          const runner = window.gfx.createIconRunner();
          const png = await runner.draw(window.gfx.decodeModel(model), true);
          runner.release();
          let text = "";
          for (const b of png) text += String.fromCharCode(b);
          return btoa(text);
        }, json);
        const tool = readPng(readFileSync(out));
        const drawn = readPng(Buffer.from(fromPage, "base64"));
        assert.deepEqual([tool.width, tool.height], [drawn.width, drawn.height], `item ${id}`);
        assert.ok(tool.rgba.equals(drawn.rgba), `item ${id}: the same pixels`);
        writeFileSync(join(kShots, `models-icon-${id}.png`), readFileSync(out));
      }
    } finally {
      await page.close();
    }
  });
});

if (skip) console.log(`# model page tests skipped: ${skip}`);
