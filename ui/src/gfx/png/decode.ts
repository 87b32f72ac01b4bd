// A PNG reader for texture pictures: every colour type and bit depth,
// transparency chunks and interlacing. The zlib inflater is given by the
// caller (Node's zlib, or the browser's DecompressionStream).
import type { RgbaImage } from "../icon/finish";

export type Inflate = (data: Uint8Array) => Promise<Uint8Array>;

const kSignature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const kChannels: Record<number, number> = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };
// Adam7 passes: start x, start y, step x, step y.
const kPasses = [
  [0, 0, 8, 8], [4, 0, 8, 8], [0, 4, 4, 8], [2, 0, 4, 4], [0, 2, 2, 4], [1, 0, 2, 2], [0, 1, 1, 2],
];

interface Header {
  width: number;
  height: number;
  depth: number;
  type: number;
  interlaced: boolean;
}

function paeth(a: number, b: number, c: number): number {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

/** Undoes the row filters of one (sub)image in place; answers the unfiltered rows. */
function unfilter(data: Uint8Array, at: number, rows: number, rowBytes: number, bpp: number): Uint8Array {
  const out = new Uint8Array(rows * rowBytes);
  for (let y = 0; y < rows; y++) {
    const filter = data[at + y * (rowBytes + 1)];
    const src = at + y * (rowBytes + 1) + 1;
    const o = y * rowBytes;
    for (let i = 0; i < rowBytes; i++) {
      const x = data[src + i];
      const a = i >= bpp ? out[o + i - bpp] : 0;
      const b = y > 0 ? out[o - rowBytes + i] : 0;
      const c = i >= bpp && y > 0 ? out[o - rowBytes + i - bpp] : 0;
      let v: number;
      switch (filter) {
        case 0: v = x; break;
        case 1: v = x + a; break;
        case 2: v = x + b; break;
        case 3: v = x + ((a + b) >> 1); break;
        case 4: v = x + paeth(a, b, c); break;
        default: throw new Error("bad PNG filter");
      }
      out[o + i] = v & 0xff;
    }
  }
  return out;
}

/** Sample `index` of a row of packed samples, scaled to 8 bits (16-bit samples keep their high byte). */
function sample(row: Uint8Array, at: number, index: number, depth: number, raw: boolean): number {
  if (depth === 8) return row[at + index];
  if (depth === 16) return row[at + 2 * index];
  const perByte = 8 / depth;
  const byte = row[at + Math.floor(index / perByte)];
  const shift = 8 - depth * ((index % perByte) + 1);
  const v = (byte >> shift) & ((1 << depth) - 1);
  return raw ? v : Math.round((v * 255) / ((1 << depth) - 1));
}

function sample16(row: Uint8Array, at: number, index: number): number {
  return (row[at + 2 * index] << 8) | row[at + 2 * index + 1];
}

export async function decodePng(bytes: Uint8Array, inflate: Inflate): Promise<RgbaImage> {
  if (bytes.length < 8 || kSignature.some((b, i) => bytes[i] !== b)) throw new Error("not a PNG picture");
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
  let header: Header | null = null;
  let palette: Uint8Array | null = null;
  let transparency: Uint8Array | null = null;
  const idat: Uint8Array[] = [];
  for (let at = 8; at + 8 <= bytes.length; ) {
    const length = view.getUint32(at);
    const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (body.length < length) throw new Error("PNG picture is cut short");
    if (type === "IHDR") {
      const h = new DataView(body.buffer, body.byteOffset, body.length);
      header = { width: h.getUint32(0), height: h.getUint32(4), depth: body[8], type: body[9], interlaced: body[12] === 1 };
    } else if (type === "PLTE") palette = body;
    else if (type === "tRNS") transparency = body;
    else if (type === "IDAT") idat.push(body);
    else if (type === "IEND") break;
    at += 12 + length;
  }
  if (!header || !(header.type in kChannels) || header.width === 0 || header.height === 0) throw new Error("bad PNG header");
  if (header.width * header.height > 4096 * 4096) throw new Error("PNG picture is too large");
  const { width, height, depth, type } = header;
  const channels = kChannels[type];
  const joined = new Uint8Array(idat.reduce((n, part) => n + part.length, 0));
  let offset = 0;
  for (const part of idat) {
    joined.set(part, offset);
    offset += part.length;
  }
  const data = await inflate(joined);

  const rgba = new Uint8Array(width * height * 4);
  const bpp = Math.max(1, (channels * depth) >> 3);
  const passes = header.interlaced ? kPasses : [[0, 0, 1, 1]];
  let at = 0;
  for (const [x0, y0, dx, dy] of passes) {
    const cols = Math.ceil((width - x0) / dx);
    const rows = Math.ceil((height - y0) / dy);
    if (cols <= 0 || rows <= 0) continue;
    const rowBytes = Math.ceil((cols * channels * depth) / 8);
    if (at + rows * (rowBytes + 1) > data.length) throw new Error("PNG picture is cut short");
    const pixels = unfilter(data, at, rows, rowBytes, bpp);
    at += rows * (rowBytes + 1);
    for (let r = 0; r < rows; r++) {
      for (let c = 0; c < cols; c++) {
        const o = ((y0 + r * dy) * width + x0 + c * dx) * 4;
        const s = (k: number) => sample(pixels, r * rowBytes, c * channels + k, depth, type === 3);
        let red: number, green: number, blue: number, alpha = 255;
        if (type === 3) {
          const i = s(0);
          red = palette?.[3 * i] ?? 0;
          green = palette?.[3 * i + 1] ?? 0;
          blue = palette?.[3 * i + 2] ?? 0;
          alpha = transparency && i < transparency.length ? transparency[i] : 255;
        } else if (type === 0 || type === 4) {
          red = green = blue = s(0);
          if (type === 4) alpha = s(1);
          else if (transparency && transparency.length >= 2) {
            const key = (transparency[0] << 8) | transparency[1];
            const v = depth === 16 ? sample16(pixels, r * rowBytes, c) : sample(pixels, r * rowBytes, c, depth, true);
            if (v === key) alpha = 0;
          }
        } else {
          red = s(0);
          green = s(1);
          blue = s(2);
          if (type === 6) alpha = s(3);
          else if (transparency && transparency.length >= 6) {
            const key = [0, 1, 2].map((k) => (transparency![2 * k] << 8) | transparency![2 * k + 1]);
            const v = [0, 1, 2].map((k) => (depth === 16 ? sample16(pixels, r * rowBytes, c * 3 + k) : s(k)));
            if (v.every((x, k) => x === key[k])) alpha = 0;
          }
        }
        rgba[o] = red;
        rgba[o + 1] = green;
        rgba[o + 2] = blue;
        rgba[o + 3] = alpha;
      }
    }
  }
  return { width, height, rgba };
}

/** The browser's zlib streams, where the browser has them. */
export function streamInflate(): Inflate | null {
  if (typeof DecompressionStream === "undefined") return null;
  return async (data) => {
    const stream = new Blob([data as BlobPart]).stream().pipeThrough(new DecompressionStream("deflate"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  };
}
