// The item icon as the page shows it: the default sprite, optionally cropped
// to its visible pixels, doubled without smoothing, as PNG bytes.
import type { GameModel } from "../model/modelFormat";
import type { Inflate } from "../png/decode";
import { encodePng, type Deflate } from "../png/encode";
import { cropImage, scaleImage, toRgba } from "./finish";
import { rasteriseIcon } from "./rasterise";
import { kIconHeight, kIconWidth } from "./scan";
import type { IconTables } from "./tables";
import { loadTexels } from "./texels";

export interface PngCodec {
  inflate: Inflate | null;
  deflate?: Deflate;
}

/** PNG bytes of the page's icon of an item model, or null when it has none. */
export async function iconPicture(model: GameModel, crop: boolean, tables: IconTables, codec: PngCodec): Promise<Uint8Array | null> {
  if (model.faceCount === 0 || !model.icon) return null;
  const texels = model.textures ? await loadTexels(model.textures, codec.inflate) : null;
  const rgba = toRgba(rasteriseIcon(model, tables, { texels }));
  const whole = { width: kIconWidth, height: kIconHeight, rgba };
  const shown = crop ? cropImage(whole) : whole;
  if (!shown) return null;
  return encodePng(scaleImage(shown, 2), codec.deflate);
}
