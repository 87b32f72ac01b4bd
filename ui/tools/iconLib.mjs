// What the icon command, the page tests and the benchmarks take from the
// page's own TypeScript (bundled by iconBuild.mjs): the same code the page runs.
export { decodeModel } from "../src/gfx/model/modelFormat.ts";
export { buildMesh } from "../src/gfx/model/mesh.ts";
export { IconTables } from "../src/gfx/icon/tables.ts";
export { rasteriseIcon, kIconDefaults } from "../src/gfx/icon/rasterise.ts";
export { cropImage, scaleImage, toRgba } from "../src/gfx/icon/finish.ts";
export { loadTexels } from "../src/gfx/icon/texels.ts";
export { iconPicture } from "../src/gfx/icon/iconPicture.ts";
export { decodePng } from "../src/gfx/png/decode.ts";
export { encodePng } from "../src/gfx/png/encode.ts";
