// Steps 10 to 12 of the item sprite (outline, shadow, RGBA), and the page's
// cropping and enlarging of the finished picture.
import { kIconHeight, kIconWidth } from "./scan";

/** Every empty pixel beside a drawn one (left, above, right, below) takes the colour; `before` is working space. */
export function outline(picture: Int32Array, colour: number, before: Int32Array = picture.slice()): void {
  before.set(picture);
  const w = kIconWidth;
  for (let y = 0; y < kIconHeight; y++) {
    for (let x = 0; x < w; x++) {
      const i = y * w + x;
      if (before[i] !== 0) continue;
      if (
        (x > 0 && before[i - 1] !== 0) ||
        (y > 0 && before[i - w] !== 0) ||
        (x < w - 1 && before[i + 1] !== 0) ||
        (y < kIconHeight - 1 && before[i + w] !== 0)
      ) {
        picture[i] = colour;
      }
    }
  }
}

/** From the bottom right up: an empty pixel whose upper-left neighbour is drawn takes the shadow. */
export function shadow(picture: Int32Array, colour: number): void {
  const w = kIconWidth;
  for (let y = kIconHeight - 1; y >= 1; y--) {
    for (let x = w - 1; x >= 1; x--) {
      const i = y * w + x;
      if (picture[i] === 0 && picture[i - w - 1] !== 0) picture[i] = colour;
    }
  }
}

/** RGBA bytes of a picture of 24-bit colours: drawn pixels opaque, empty ones clear. */
export function toRgba(picture: Int32Array): Uint8Array {
  const out = new Uint8Array(picture.length * 4);
  for (let i = 0; i < picture.length; i++) {
    const c = picture[i];
    if (c === 0) continue;
    out[4 * i] = (c >> 16) & 0xff;
    out[4 * i + 1] = (c >> 8) & 0xff;
    out[4 * i + 2] = c & 0xff;
    out[4 * i + 3] = 255;
  }
  return out;
}

export interface RgbaImage {
  width: number;
  height: number;
  rgba: Uint8Array;
}

/** The smallest rectangle holding every pixel that is not fully clear; null when there is none. */
export function cropImage(image: RgbaImage): RgbaImage | null {
  let left = image.width;
  let right = -1;
  let top = image.height;
  let bottom = -1;
  for (let y = 0; y < image.height; y++) {
    for (let x = 0; x < image.width; x++) {
      if (image.rgba[(y * image.width + x) * 4 + 3] === 0) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
    }
  }
  if (right < 0) return null;
  const width = right - left + 1;
  const height = bottom - top + 1;
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y++) {
    const from = ((top + y) * image.width + left) * 4;
    rgba.set(image.rgba.subarray(from, from + width * 4), y * width * 4);
  }
  return { width, height, rgba };
}

/** The pixels of RGBA bytes as one 32-bit word each (copied when the bytes are not aligned). */
export function pixelWords(rgba: Uint8Array): Uint32Array {
  const bytes = rgba.byteOffset % 4 === 0 ? rgba : rgba.slice();
  return new Uint32Array(bytes.buffer, bytes.byteOffset, bytes.length >> 2);
}

/** Enlarges by a whole factor, each pixel becoming a square block (no smoothing). */
export function scaleImage(image: RgbaImage, factor: number): RgbaImage {
  const width = image.width * factor;
  const height = image.height * factor;
  const rgba = new Uint8Array(width * height * 4);
  const view = new Uint32Array(rgba.buffer);
  const source = pixelWords(image.rgba);
  for (let y = 0; y < height; y++) {
    const row = Math.floor(y / factor) * image.width;
    for (let x = 0; x < width; x++) view[y * width + x] = source[row + Math.floor(x / factor)];
  }
  return { width, height, rgba };
}
