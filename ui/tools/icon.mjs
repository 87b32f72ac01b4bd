#!/usr/bin/env node
// Writes the exact item icon of a model file, drawn by the page's own rasteriser:
//   npm --prefix ui run icon -- MODEL.json [OUT.png | --out OUT.png] [--crop] [--scale N]
//                                [--brightness F] [--outline N] [--shadow RRGGBB]
// Without --crop and --scale the picture is the raw 36 by 32 sprite (empty pixels clear,
// the others opaque); --crop --scale 2 is the page's cropped icon.
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { deflateSync, inflateSync } from "node:zlib";
import { bundle } from "./iconBuild.mjs";

const kUsage =
  "Usage: npm --prefix ui run icon -- MODEL.json [OUT.png | --out OUT.png] [--crop] [--scale N] [--brightness F] [--outline 0|1|2] [--shadow RRGGBB]";

function parseArgs(argv) {
  const args = { model: null, out: null, crop: false, scale: 1, brightness: 0.6, outline: 1, shadow: 0x302020 };
  const value = (i, test) => {
    const v = argv[i + 1];
    if (v === undefined || !test(v)) throw new Error(`${argv[i]} needs a value.`);
    return v;
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === "--crop") args.crop = true;
    else if (a === "--out") args.out = value(i++, () => true);
    else if (a === "--scale") args.scale = Number(value(i++, (v) => /^[1-9][0-9]?$/.test(v)));
    else if (a === "--brightness") args.brightness = Number(value(i++, (v) => Number(v) > 0 && Number.isFinite(Number(v))));
    else if (a === "--outline") args.outline = Number(value(i++, (v) => /^[012]$/.test(v)));
    else if (a === "--shadow") args.shadow = parseInt(value(i++, (v) => /^(0x|#)?[0-9a-fA-F]{1,6}$/.test(v)).replace(/^(0x|#)/, ""), 16);
    else if (a.startsWith("--")) throw new Error(`Unknown option ${a}.`);
    else if (args.model === null) args.model = a;
    else if (args.out === null) args.out = a;
    else throw new Error(`Unexpected argument ${a}.`);
  }
  if (args.model === null || args.out === null) throw new Error("Name a model file and an output picture.");
  return args;
}

async function main() {
  let args;
  try {
    args = parseArgs(process.argv.slice(2));
  } catch (error) {
    console.error(`${error.message}\n${kUsage}`);
    return 2;
  }
  // npm runs scripts in ui/; paths on the command line are the caller's.
  const base = process.env.INIT_CWD ?? process.cwd();
  const modelPath = resolve(base, args.model);
  const outPath = resolve(base, args.out);

  const libPath = await bundle(join(dirname(fileURLToPath(import.meta.url)), "iconLib.mjs"));
  try {
    const lib = await import(pathToFileURL(libPath).href);
    let model;
    try {
      model = lib.decodeModel(JSON.parse(readFileSync(modelPath, "utf8")));
    } catch (error) {
      console.error(`The model ${args.model} cannot be used: ${error.message}.`);
      return 1;
    }
    if (!model.icon) {
      console.error(`The model ${args.model} has no icon parameters.`);
      return 1;
    }
    const inflate = async (data) => new Uint8Array(inflateSync(data));
    const texels = model.textures ? await lib.loadTexels(model.textures, inflate) : null;
    const picture = lib.rasteriseIcon(model, new lib.IconTables(), {
      brightness: args.brightness,
      outline: args.outline,
      shadow: args.shadow,
      texels,
    });
    let image = { width: 36, height: 32, rgba: lib.toRgba(picture) };
    if (args.crop) image = lib.cropImage(image);
    if (!image) {
      console.error(`The icon of ${args.model} has no visible pixels.`);
      return 1;
    }
    if (args.scale > 1) image = lib.scaleImage(image, args.scale);
    writeFileSync(outPath, await lib.encodePng(image, async (data) => new Uint8Array(deflateSync(data, { level: 9 }))));
    console.log(`${outPath} (${image.width} x ${image.height})`);
    return 0;
  } finally {
    rmSync(dirname(libPath), { recursive: true, force: true });
  }
}

process.exitCode = await main();
