// The 3D viewer and the item icons in Debian's Chromium, with WebGL on the
// software renderer, on a small page of their own (not the app shell).
import assert from "node:assert/strict";
import { existsSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";
import { inflateSync } from "node:zlib";
import { bundle } from "../tools/iconBuild.mjs";
import { kChromium, launchGfxBrowser, startGfxPage } from "./gfxPage.mjs";

const kUi = join(dirname(fileURLToPath(import.meta.url)), "..");
const kShots = join(kUi, "test-results");
const skip = existsSync(kChromium) ? false : `Chromium not found at ${kChromium}`;

// In the page: the sample cube, red front and back, green sides, blue top and bottom.
const kCube = `(() => {
  const red = gfx.hsl(0, 7, 70), green = gfx.hsl(21, 7, 70), blue = gfx.hsl(43, 7, 70);
  const spec = gfx.cube(40, 0);
  spec.kind = "npc";
  spec.colours = [red, red, red, red, green, green, green, green, blue, blue, blue, blue];
  spec.flat = spec.faces.map(() => true);
  return spec;
})()`;

/** Which of red, green and blue leads in a pixel, or "clear" / "grey". */
function tint([r, g, b, a]) {
  if (a === 0) return "clear";
  const top = Math.max(r, g, b);
  if (top - Math.min(r, g, b) < 30) return "grey";
  return top === r ? "red" : top === g ? "green" : "blue";
}

describe("3D viewer and icons in Chromium", { skip }, () => {
  let page;
  let browser;
  let lib;
  let libDir;

  before(async () => {
    mkdirSync(kShots, { recursive: true });
    const libPath = await bundle(join(kUi, "tools", "iconLib.mjs"));
    libDir = dirname(libPath);
    lib = await import(pathToFileURL(libPath).href);
    page = await startGfxPage();
    browser = await launchGfxBrowser();
  });
  after(async () => {
    await browser?.close();
    await page?.close();
    if (libDir) rmSync(libDir, { recursive: true, force: true });
  });

  const decode = (bytes) => lib.decodePng(Uint8Array.from(bytes), async (d) => new Uint8Array(inflateSync(d)));
  const pixel = (image, x, y) => Array.from(image.rgba.subarray((y * image.width + x) * 4, (y * image.width + x) * 4 + 4));

  /** Opens the page with a viewer on its canvas; `frames()` counts the viewer's frame requests. */
  async function withViewer(options, run, { reducedMotion = "no-preference" } = {}) {
    const { page: tab, errors } = await browser.open(page.base);
    await tab.emulateMedia({ reducedMotion });
    try {
      await tab.evaluate(
        async ([cubeSource, opts]) => {
          const raf = window.requestAnimationFrame.bind(window);
          let asked = 0;
          window.requestAnimationFrame = (cb) => {
            asked++;
            return raf(cb);
          };
          window.framesAsked = () => asked;
          window.ownFrames = (n) => new Promise((resolve) => {
            let k = 0;
            const step = () => (++k >= n ? resolve() : raf(step));
            raf(step);
          });
          window.events = [];
          const canvas = document.getElementById("view");
          window.viewer = gfx.createViewer(canvas, {
            ...opts,
            onDrawn: () => window.events.push("drawn"),
            onContextLost: () => {
              window.events.push("lost");
              canvas.style.visibility = "hidden";
            },
          });
          await window.viewer.setModel(gfx.decodeModel(gfx.modelJson(eval(cubeSource))));
        },
        [kCube, options],
      );
      await tab.waitForFunction(() => window.events.includes("drawn"));
      await run(tab);
      assert.deepEqual(errors, []);
    } finally {
      await tab.close();
    }
  }

  const shot = async (tab) => decode(await tab.locator("#view").screenshot());
  /** Waits until the canvas's centre shows a colour (a condition, with a bounded number of looks). */
  async function centreBecomes(tab, colour) {
    for (let i = 0; i < 200; i++) {
      const image = await shot(tab);
      if (tint(pixel(image, image.width >> 1, image.height >> 1)) === colour) return image;
      await tab.evaluate(() => window.ownFrames(2));
    }
    assert.fail(`the centre never turned ${colour}`);
  }

  test("a model is drawn in its colours; a snapshot is a PNG picture at the size and yaw asked", async () => {
    await withViewer({ spin: false }, async (tab) => {
      const image = await centreBecomes(tab, "red");
      assert.equal(tint(pixel(image, 2, 2)), "grey", "the page shows through the clear corners");
      const bytes = await tab.evaluate(async () => Array.from(new Uint8Array(await (await window.viewer.snapshot(200, 0)).arrayBuffer())));
      writeFileSync(join(kShots, "gfx-cube-snapshot.png"), Uint8Array.from(bytes));
      const snap = await decode(bytes);
      assert.deepEqual([snap.width, snap.height], [200, 200]);
      assert.equal(tint(pixel(snap, 100, 100)), "red");
      assert.equal(pixel(snap, 1, 1)[3], 0, "the snapshot is clear around the model");
      const side = await decode(await tab.evaluate(async () => Array.from(new Uint8Array(await (await window.viewer.snapshot(64, 90)).arrayBuffer()))));
      assert.deepEqual([side.width, side.height, tint(pixel(side, 32, 32))], [64, 64, "green"]);
    });
  });

  test("a drag turns the model; a double click turns it back", async () => {
    await withViewer({ spin: false }, async (tab) => {
      await centreBecomes(tab, "red");
      const box = await tab.locator("#view").boundingBox();
      await tab.mouse.move(box.x + 40, box.y + 100);
      await tab.mouse.down();
      await tab.mouse.move(box.x + 40 + 157, box.y + 100, { steps: 8 });
      await tab.mouse.up();
      await centreBecomes(tab, "green");
      await tab.locator("#view").dblclick();
      await centreBecomes(tab, "red");
      // Dragging down tilts the top towards the viewer: the blue top shows above the front.
      await tab.mouse.move(box.x + 100, box.y + 40);
      await tab.mouse.down();
      await tab.mouse.move(box.x + 100, box.y + 140, { steps: 8 });
      await tab.mouse.up();
      for (let i = 0; ; i++) {
        const image = await shot(tab);
        const column = Array.from({ length: image.height }, (_, y) => tint(pixel(image, image.width >> 1, y)));
        if (column.includes("blue") && column.indexOf("blue") < column.indexOf("red")) break;
        assert.ok(i < 200, "the top never showed");
        await tab.evaluate(() => window.ownFrames(2));
      }
    });
  });

  test("with reduced motion the view does not spin, and draws nothing more until input", async () => {
    await withViewer(
      { spin: true },
      async (tab) => {
        await tab.evaluate(() => window.ownFrames(3));
        const asked = await tab.evaluate(() => window.framesAsked());
        await tab.evaluate(() => window.ownFrames(10));
        assert.equal(await tab.evaluate(() => window.framesAsked()), asked, "no frames are asked for while nothing changes");
        const box = await tab.locator("#view").boundingBox();
        await tab.mouse.move(box.x + 40, box.y + 100);
        await tab.mouse.down();
        await tab.mouse.move(box.x + 197, box.y + 100, { steps: 8 });
        await tab.mouse.up();
        await centreBecomes(tab, "green");
      },
      { reducedMotion: "reduce" },
    );
  });

  test("without reduced motion the view spins by itself", async () => {
    await withViewer({ spin: true, spinSpeed: 3 }, async (tab) => {
      await centreBecomes(tab, "green");
    });
  });

  test("a lost context stops drawing and runs the view's lost-context function", async () => {
    await withViewer({ spin: true }, async (tab) => {
      await tab.evaluate(() => window.viewer.canvas.getContext("webgl").getExtension("WEBGL_lose_context").loseContext());
      await tab.waitForFunction(() => window.events.includes("lost"));
      assert.equal(await tab.locator("#view").evaluate((c) => c.style.visibility), "hidden");
      const asked = await tab.evaluate(() => window.framesAsked());
      await tab.evaluate(() => window.ownFrames(5));
      assert.equal(await tab.evaluate(() => window.framesAsked()), asked);
      await tab.evaluate(() => window.viewer.release());
    });
  });

  test("a released viewer leaves its canvas's context to the next viewer there, which draws only its own model", async () => {
    await withViewer({ spin: false }, async (tab) => {
      await centreBecomes(tab, "red");
      const kept = await tab.evaluate(async (cubeSource) => {
        const canvas = document.getElementById("view");
        const context = canvas.getContext("webgl");
        window.viewer.release();
        const green = eval(cubeSource);
        green.colours = green.colours.map(() => gfx.hsl(21, 7, 70));
        window.events = [];
        window.viewer = gfx.createViewer(canvas, { spin: false, onDrawn: () => window.events.push("drawn") });
        await window.viewer.setModel(gfx.decodeModel(gfx.modelJson(green)));
        return canvas.getContext("webgl") === context && !context.isContextLost();
      }, kCube);
      assert.equal(kept, true, "the same context, still live");
      await tab.waitForFunction(() => window.events.includes("drawn"));
      await centreBecomes(tab, "green");
    });
  });

  test("textures come from the atlas, drawn see-through where the texture is clear", async () => {
    const { page: tab, errors } = await browser.open(page.base);
    try {
      const bytes = await tab.evaluate(async () => {
        // 2 × 2 texels: yellow, clear / blue, blue.
        const png = await gfx.encodePng({ width: 2, height: 2, rgba: Uint8Array.from([255, 255, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255]) });
        const spec = {
          kind: "item",
          vertices: [[-40, -40, 0], [-40, 40, 0], [40, 40, 0], [40, -40, 0]],
          faces: [[0, 1, 2], [0, 2, 3]],
          colours: [gfx.hsl(0, 7, 64), gfx.hsl(0, 7, 64)],
          flat: [true, true],
          textures: [{ png }],
          faceTextures: [1, 1],
          uvs: [0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0],
        };
        const viewer = gfx.createViewer(document.getElementById("view"), { spin: false, pitch: 0 });
        await viewer.setModel(gfx.decodeModel(gfx.modelJson(spec)));
        return Array.from(new Uint8Array(await (await viewer.snapshot(100, 0)).arrayBuffer()));
      });
      writeFileSync(join(kShots, "gfx-textured-snapshot.png"), Uint8Array.from(bytes));
      const snap = await decode(bytes);
      const [r, g, b] = pixel(snap, 30, 30);
      assert.ok(r > 100 && g > 100 && b < 60, `yellow at the top left, not ${[r, g, b]}`);
      assert.equal(pixel(snap, 70, 30)[3], 0, "the clear texel leaves the view clear");
      assert.equal(tint(pixel(snap, 30, 70)), "blue");
      assert.deepEqual(errors, []);
    } finally {
      await tab.close();
    }
  });

  test("the page's icon, drawn in a worker, is the command line's icon pixel for pixel", async () => {
    const { page: tab, errors } = await browser.open(page.base);
    try {
      const spec = {
        vertices: [[0, -40, 0], [-40, 40, -40], [40, 40, -40], [40, 40, 40], [-40, 40, 40]],
        faces: [[0, 1, 2], [0, 2, 3], [0, 3, 4], [0, 4, 1], [1, 3, 2], [1, 4, 3]],
        colours: [8000, 8100, 30000, 30100, 52000, 52000],
        flat: [true, false, true, false, true, true],
        priorities: [0, 1, 0, 10, 3, 2],
        alphas: [0, 0, 100, 0, 0, 0],
        icon: { xan2d: 100, yan2d: 200, zan2d: 30, zoom2d: 2200, xof2d: 1, yof2d: -3 },
      };
      const fromPage = await tab.evaluate(async (s) => {
        let workers = 0;
        const Original = window.Worker;
        window.Worker = class extends Original {
          constructor(...args) {
            super(...args);
            workers++;
          }
        };
        const json = gfx.modelJson(s);
        const runner = gfx.createIconRunner();
        const png = await runner.draw(gfx.decodeModel(json), true);
        runner.release();
        return { workers, json, png: Array.from(png) };
      }, spec);
      assert.equal(fromPage.workers, 1);
      const model = lib.decodeModel(fromPage.json);
      const fromNode = await lib.iconPicture(model, true, new lib.IconTables(), { inflate: async (d) => new Uint8Array(inflateSync(d)) });
      const a = await decode(fromPage.png);
      const b = await decode(fromNode);
      assert.deepEqual([a.width, a.height], [b.width, b.height]);
      assert.deepEqual(Array.from(a.rgba), Array.from(b.rgba));
      writeFileSync(join(kShots, "gfx-icon.png"), Uint8Array.from(fromPage.png));
      assert.deepEqual(errors, []);
    } finally {
      await tab.close();
    }
  });
});

describe("without WebGL", { skip }, () => {
  test('views learn there is no 3D, and a viewer fails with "WebGL is not available"', async () => {
    const page = await startGfxPage();
    const browser = await launchGfxBrowser({ webgl: false });
    try {
      const { page: tab, errors } = await browser.open(page.base);
      const answer = await tab.evaluate(() => {
        try {
          gfx.createViewer(document.getElementById("view"));
          return { has: gfx.hasWebGl(), error: null };
        } catch (e) {
          return { has: gfx.hasWebGl(), error: e.message };
        }
      });
      assert.deepEqual(answer, { has: false, error: "WebGL is not available" });
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
      await page.close();
    }
  });
});
