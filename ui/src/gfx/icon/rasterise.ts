// The game's 36 by 32 item sprite drawn from a model without graphics
// hardware, every rounding as the game's own. Pure code on arrays: it runs
// in the page, in a worker and in Node alike.
import { faceTexture, uvStarts, type GameModel } from "../model/modelFormat";
import { outline, shadow } from "./finish";
import { iconLighting, iconNormals, iconVertices } from "./geometry";
import { bucketFaces, drawOrder } from "./order";
import { projectionSetup, projectVertices } from "./projection";
import { kIconHeight, kIconWidth, paintFace, type FacePaint } from "./scan";
import type { IconTables } from "./tables";
import { opaqueTexels } from "./texels";

export interface IconOptions {
  /** Default 0.6. */
  brightness?: number;
  /** 0 none, 1 black (default), 2 black and then white. */
  outline?: number;
  /** 24-bit colour; default 0x302020; 0 for none. */
  shadow?: number;
  /** 128 × 128 RGBA texels per texture number (null where a texture is missing). */
  texels?: ReadonlyArray<Uint8Array | null> | null;
}

export const kIconDefaults = { brightness: 0.6, outline: 1, shadow: 0x302020 } as const;

/**
 * The picture of a model with icon parameters: 36 × 32 24-bit colours, 0
 * for empty (a drawn black is 1). A model without `icon` draws nothing.
 */
export function rasteriseIcon(model: GameModel, tables: IconTables, options: IconOptions = {}): Int32Array {
  const picture = new Int32Array(kIconWidth * kIconHeight);
  const icon = model.icon;
  if (!icon) return picture;
  const brightness = options.brightness ?? kIconDefaults.brightness;

  const scratch = tables.scratch;
  const vertices = iconVertices(model, icon, scratch);
  const lit = iconLighting(model, iconNormals(model, vertices, scratch), scratch);
  const setup = projectionSetup(vertices, icon, tables);
  const projected = projectVertices(vertices, icon, setup, tables, scratch);
  const order = drawOrder(model, bucketFaces(model, projected, setup, scratch), setup.depthRange, scratch);

  const given = options.texels ?? null;
  const prepared = (model.textures ?? []).map((texture, t) => {
    const texels = given?.[t] ?? null;
    return texels && texture.opaque ? opaqueTexels(texels) : texels;
  });
  const starts = model.textures ? uvStarts(model, tables.scratch.ints("uvStarts", model.faceCount)) : null;
  const paint: FacePaint = {
    picture,
    indices: model.indices,
    projected,
    colour: lit.colour,
    shade: lit.shade,
    flat: (f) => (model.flags[f] & 1) !== 0,
    alpha: (f) => (model.alphas ? model.alphas[f] : 0),
    palette: tables.palette(brightness),
    texels: (f) => {
      const t = faceTexture(model, f);
      return t >= 0 ? (prepared[t] ?? null) : null;
    },
    uvAt: (f) => (starts ? starts[f] : -1),
    uvs: model.uvs,
    texelPower: tables.texelPower(brightness),
  };
  for (let i = 0; i < order.length; i++) paintFace(paint, order[i]);

  const rim = options.outline ?? kIconDefaults.outline;
  if (rim >= 1) outline(picture, 1, scratch.ints("outline", picture.length));
  if (rim >= 2) outline(picture, 0xffffff, scratch.ints("outline", picture.length));
  const shadowColour = options.shadow ?? kIconDefaults.shadow;
  if (shadowColour !== 0) shadow(picture, shadowColour);
  return picture;
}
