#!/usr/bin/env node
// Redraws the golden icons: a dozen of the demo server's item models (the sword, shield,
// helm, platebody, rippling cloak, ring, staff and arrows, a frost-textured dagger, a
// see-through potion, a wyrmling with glassy wings, a shield with studs drawn by priority)
// written beside their raw 36 by 32 icons as the page's rasteriser draws them today.
//   npm --prefix ui run icon-goldens
// Look at the pictures before committing them: the Vitest test holds the rasteriser to them.
import { spawnSync } from "node:child_process";
import { rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { deflateSync, inflateSync } from "node:zlib";
import { bundle } from "./iconBuild.mjs";

const kUi = join(dirname(fileURLToPath(import.meta.url)), "..");
const kServer = join(kUi, "..", "server");
const kOut = join(kUi, "src", "gfx", "icon", "goldens");
const kGoldenItems = [1301, 1302, 1303, 1304, 1305, 1306, 1307, 1308, 4151, 2434, 4402, 1201];

// The demo server's models come from its own code, compiled as its build does.
const tsc = spawnSync(process.execPath, [join(kServer, "node_modules", "typescript", "bin", "tsc"), "-p", join(kServer, "tsconfig.json")], { stdio: "inherit" });
if (tsc.status !== 0) process.exit(1);
const { itemModel } = await import(pathToFileURL(join(kServer, "dist", "src", "models", "items", "index.js")).href);

const libPath = await bundle(join(kUi, "tools", "iconLib.mjs"));
try {
  const lib = await import(pathToFileURL(libPath).href);
  const tables = new lib.IconTables();
  const models = {};
  for (const id of kGoldenItems) {
    const json = itemModel(id);
    models[id] = json;
    const model = lib.decodeModel(json);
    const texels = model.textures ? await lib.loadTexels(model.textures, async (d) => new Uint8Array(inflateSync(d))) : null;
    const rgba = lib.toRgba(lib.rasteriseIcon(model, tables, { texels }));
    const png = await lib.encodePng({ width: 36, height: 32, rgba }, async (d) => new Uint8Array(deflateSync(d, { level: 9 })));
    writeFileSync(join(kOut, `${id}.png`), png);
  }
  writeFileSync(join(kOut, "models.json"), `${JSON.stringify(models)}\n`);
  console.log(`${kGoldenItems.length} golden icons in ${kOut}`);
} finally {
  rmSync(dirname(libPath), { recursive: true, force: true });
}
