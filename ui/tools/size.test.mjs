// The first-paint share of the page's scripts: what index.html pulls in, and nothing behind import().
import { mkdtempSync, mkdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { firstPaintFiles, measure, staticImports } from "./size.mjs";

describe("static imports of a built script", () => {
  it.each([
    ["named", 'import{a as b,c}from"./x.js";', ["./x.js"]],
    ["bare", 'import"./x.js";', ["./x.js"]],
    ["re-export", 'export{h}from"./y.js";', ["./y.js"]],
    ["dynamic, not counted", 'const m=()=>import("./lazy.js");', []],
    ["dynamic with a preload list, not counted", 'p(()=>import("./lazy.js"),__vite__mapDeps([0,1]))', []],
    ["a package name, not a file", 'import{x}from"preact";', []],
    ["several on one line", 'import{a}from"./a.js";import{b}from"./b.js";n(()=>import("./c.js"))', ["./a.js", "./b.js"]],
  ])("%s", (_name, code, expected) => {
    expect(staticImports(code)).toEqual(expected);
  });
});

describe("files before the first paint", () => {
  const files = {
    "app/index.js": 'import{h}from"./shared.js";const s=()=>import("./screen.js");',
    "app/shared.js": 'import"./index.js";export const h=1;',
    "app/screen.js": 'import{h}from"./shared.js";import"./deep.js";',
    "app/deep.js": "",
    "app/index.css": "body{}",
  };
  const read = (path) => files[path] ?? null;

  it("follows static imports from the entry and the style sheets, once each, never into lazy chunks", () => {
    const html =
      '<link rel="icon" href="/assets/art/icon.png"><link rel="stylesheet" crossorigin href="/app/index.css">' +
      '<script type="module" crossorigin src="/app/index.js"></script>';
    expect(firstPaintFiles(html, read).sort()).toEqual(["app/index.css", "app/index.js", "app/shared.js"]);
  });

  it("counts module preloads and skips missing or outside addresses", () => {
    const html = '<link rel="modulepreload" href="/app/deep.js"><script type="module" src="https://cdn.test/x.js"></script><script type="module" src="/app/gone.js"></script>';
    expect(firstPaintFiles(html, read)).toEqual(["app/deep.js"]);
  });

  it("measures the first screen as a part of the whole", () => {
    const dist = mkdtempSync(join(tmpdir(), "size-"));
    mkdirSync(join(dist, "app"));
    for (const [path, code] of Object.entries(files)) writeFileSync(join(dist, path), code + " ".repeat(10));
    writeFileSync(join(dist, "index.html"), '<script type="module" src="/app/index.js"></script><link rel="stylesheet" href="/app/index.css">');
    const { whole, first } = measure(dist);
    expect(first.js).toBeGreaterThan(0);
    expect(first.js).toBeLessThan(whole.js);
    expect(first.css).toBe(whole.css);
  });
});
