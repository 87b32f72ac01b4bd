// Texture pictures as the icon and the viewer use them: 128 by 128 RGBA,
// scaled without smoothing.
import { kMaxTextures, type ModelTexture } from "../model/modelFormat";
import { decodePng, type Inflate } from "../png/decode";
import { pixelWords, type RgbaImage } from "./finish";

export const kTexelSide = 128;

/** Scales a picture of any size to 128 by 128, each texel taken from the source pixel under its centre. */
export function texelsFromImage(image: RgbaImage): Uint8Array {
  const out = new Uint8Array(kTexelSide * kTexelSide * 4);
  if (image.width === 0 || image.height === 0) return out;
  const view = new Uint32Array(out.buffer);
  const source = pixelWords(image.rgba);
  for (let y = 0; y < kTexelSide; y++) {
    const sy = Math.min(image.height - 1, Math.floor(((y + 0.5) * image.height) / kTexelSide));
    for (let x = 0; x < kTexelSide; x++) {
      const sx = Math.min(image.width - 1, Math.floor(((x + 0.5) * image.width) / kTexelSide));
      view[y * kTexelSide + x] = source[sy * image.width + sx];
    }
  }
  return out;
}

/** The icon's rule for opaque textures: every texel with alpha below 128 becomes opaque black. */
export function opaqueTexels(texels: Uint8Array): Uint8Array {
  const out = texels.slice();
  for (let o = 0; o < out.length; o += 4) {
    if (out[o + 3] < 128) {
      out[o] = 0;
      out[o + 1] = 0;
      out[o + 2] = 0;
      out[o + 3] = 255;
    }
  }
  return out;
}

/**
 * Each texture's texels (at most 16): its PNG drawn into 128 × 128 without
 * smoothing. A texture that cannot be read leaves its cell empty (all clear).
 */
export async function loadTexels(textures: ReadonlyArray<ModelTexture>, inflate: Inflate | null): Promise<Uint8Array[]> {
  return Promise.all(
    textures.slice(0, kMaxTextures).map(async (texture) => {
      if (!inflate) return new Uint8Array(kTexelSide * kTexelSide * 4);
      try {
        return texelsFromImage(await decodePng(texture.png, inflate));
      } catch {
        return new Uint8Array(kTexelSide * kTexelSide * 4);
      }
    }),
  );
}
