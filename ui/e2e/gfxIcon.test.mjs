// `npm run icon`: the command-line icon of a model file, as a server operator runs it.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { inflateSync } from "node:zlib";

const kTool = join(dirname(fileURLToPath(import.meta.url)), "..", "tools", "icon.mjs");
const work = mkdtempSync(join(tmpdir(), "vexmoor-icon-"));
after(() => rmSync(work, { recursive: true, force: true }));

const b64 = (typed) => Buffer.from(typed.buffer).toString("base64");
// A pyramid of our own, flat faces in three colours, framed for the 36 by 32 picture.
const pyramid = {
  format: 1,
  kind: "item",
  vertex_count: 5,
  face_count: 6,
  positions: b64(Int16Array.from([0, -40, 0, -40, 40, -40, 40, 40, -40, 40, 40, 40, -40, 40, 40])),
  indices: b64(Uint16Array.from([0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 3, 2, 1, 4, 3])),
  colours: b64(Uint16Array.from([8272, 8262, 31462, 31482, 51624, 51624])),
  flags: b64(Uint8Array.from([1, 1, 1, 1, 1, 1])),
  icon: { xan2d: 100, yan2d: 200, zan2d: 0, zoom2d: 2200, xof2d: 0, yof2d: 0 },
};

function run(...args) {
  return spawnSync(process.execPath, [kTool, ...args], { encoding: "utf8", cwd: work, env: { ...process.env, INIT_CWD: work } });
}

/** Width, height and the RGBA bytes of one of our own PNG files (8-bit RGBA, no filters). */
function readPng(path) {
  const bytes = readFileSync(path);
  const width = bytes.readUInt32BE(16);
  const height = bytes.readUInt32BE(20);
  let at = 8;
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    if (bytes.toString("ascii", at + 4, at + 8) === "IDAT") idat.push(bytes.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) raw.copy(rgba, y * width * 4, y * (width * 4 + 1) + 1, (y + 1) * (width * 4 + 1));
  return { width, height, rgba };
}

describe("npm run icon", () => {
  writeFileSync(join(work, "pyramid.json"), JSON.stringify(pyramid));

  test("writes the raw 36 by 32 picture: empty pixels clear, the others opaque", () => {
    const result = run("pyramid.json", "pyramid.png");
    assert.equal(result.status, 0, result.stderr);
    const image = readPng(join(work, "pyramid.png"));
    assert.deepEqual([image.width, image.height], [36, 32]);
    const alphas = new Set();
    for (let i = 3; i < image.rgba.length; i += 4) alphas.add(image.rgba[i]);
    assert.deepEqual([...alphas].sort((a, b) => a - b), [0, 255]);
  });

  test("--crop and --scale give the page's icon; the options change the picture", () => {
    assert.equal(run("pyramid.json", "--out", "page.png", "--crop", "--scale", "2").status, 0);
    const page = readPng(join(work, "page.png"));
    assert.ok(page.width % 2 === 0 && page.width < 72 && page.height <= 64);
    assert.equal(run("pyramid.json", "plain.png", "--outline", "0", "--shadow", "0").status, 0);
    assert.equal(run("pyramid.json", "white.png", "--outline", "2", "--shadow", "#102030", "--brightness", "0.9").status, 0);
    const count = (path, test) => {
      const { rgba } = readPng(join(work, path));
      let n = 0;
      for (let i = 0; i < rgba.length; i += 4) if (test(rgba.subarray(i, i + 4))) n++;
      return n;
    };
    const shown = (p) => p[3] === 255;
    assert.ok(count("plain.png", shown) < count("pyramid.png", shown));
    assert.ok(count("white.png", (p) => p[0] === 255 && p[1] === 255 && p[2] === 255) > 0);
    assert.ok(count("white.png", (p) => p[0] === 0x10 && p[1] === 0x20 && p[2] === 0x30) > 0);
  });

  for (const [name, file, sentence] of [
    ["a refused format", { ...pyramid, format: 2 }, "The model bad.json cannot be used: unsupported model format 2."],
    ["a file that is not JSON", "{", "The model bad.json cannot be used:"],
    ["a model without icon parameters", { ...pyramid, icon: undefined }, "The model bad.json has no icon parameters."],
  ]) {
    test(`${name}: exit status 1 with one sentence`, () => {
      writeFileSync(join(work, "bad.json"), typeof file === "string" ? file : JSON.stringify(file));
      const result = run("bad.json", "bad.png");
      assert.equal(result.status, 1);
      assert.ok(result.stderr.startsWith(sentence), result.stderr);
      assert.equal(result.stderr.trim().split("\n").length, 1);
    });
  }

  test("without an output picture: the usage, exit status 2", () => {
    const result = run("pyramid.json");
    assert.equal(result.status, 2);
    assert.match(result.stderr, /Usage: npm --prefix ui run icon/);
  });
});
