// The page-side 3D and icon code for the Chromium tests and benchmarks,
// bundled by tools/iconBuild.mjs into one module that a small page loads.
export { createViewer, kNoWebGl } from "../src/gfx/view/viewer.ts";
export { hasWebGl } from "../src/gfx/support.ts";
export { decodeModel } from "../src/gfx/model/modelFormat.ts";
export { modelJson, cube, pyramid, hsl, base64 } from "../src/gfx/testModels.ts";
export { createIconRunner } from "../src/gfx/icon/iconRunner.ts";
export { IconTables } from "../src/gfx/icon/tables.ts";
export { rasteriseIcon } from "../src/gfx/icon/rasterise.ts";
export { Turntable } from "../src/gfx/turntable.ts";
export { encodePng } from "../src/gfx/png/encode.ts";
