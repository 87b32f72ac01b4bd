// Reading a drawn frame back as a picture.
import type { RgbaImage } from "../icon/finish";
import { encodePng, storedDeflate, streamDeflate } from "../png/encode";

/**
 * The drawing buffer as top-down RGBA with straight (not pre-multiplied)
 * colour, as a picture file wants it. Read it right after drawing.
 */
export function readFrame(gl: WebGLRenderingContext, width: number, height: number): RgbaImage {
  const raw = new Uint8Array(width * height * 4);
  gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, raw);
  const rgba = new Uint8Array(raw.length);
  for (let y = 0; y < height; y++) {
    const from = (height - 1 - y) * width * 4;
    const to = y * width * 4;
    for (let i = 0; i < width * 4; i += 4) {
      const a = raw[from + i + 3];
      if (a === 0) continue;
      for (let k = 0; k < 3; k++) rgba[to + i + k] = Math.min(255, Math.round((raw[from + i + k] * 255) / a));
      rgba[to + i + 3] = a;
    }
  }
  return { width, height, rgba };
}

export async function pngBlob(image: RgbaImage): Promise<Blob> {
  const png = await encodePng(image, streamDeflate() ?? storedDeflate);
  return new Blob([png as BlobPart], { type: "image/png" });
}
