import { deflateSync, inflateSync } from "node:zlib";
import { describe, expect, test } from "vitest";
import { decodePng } from "./decode";
import { encodePng, storedDeflate } from "./encode";

const inflate = async (data: Uint8Array) => new Uint8Array(inflateSync(data));
const deflate = async (data: Uint8Array) => new Uint8Array(deflateSync(data));

/** A PNG from header fields and already-filtered scanline bytes, with optional extra chunks. */
async function png(width: number, height: number, depth: number, type: number, raw: number[], extra: Array<[string, number[]]> = [], interlace = 0) {
  const ihdr = new Uint8Array(13);
  new DataView(ihdr.buffer).setUint32(0, width);
  new DataView(ihdr.buffer).setUint32(4, height);
  ihdr.set([depth, type, 0, 0, interlace], 8);
  const chunk = (name: string, body: Uint8Array) => {
    const out = new Uint8Array(12 + body.length);
    const view = new DataView(out.buffer);
    view.setUint32(0, body.length);
    for (let i = 0; i < 4; i++) out[4 + i] = name.charCodeAt(i);
    out.set(body, 8);
    return out; // the reader does not check CRCs
  };
  const parts = [
    Uint8Array.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", ihdr),
    ...extra.map(([name, body]) => chunk(name, Uint8Array.from(body))),
    chunk("IDAT", new Uint8Array(deflateSync(Uint8Array.from(raw)))),
    chunk("IEND", new Uint8Array()),
  ];
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

describe("PNG pictures", () => {
  test("our writer's pictures read back, compressed or stored", async () => {
    const rgba = Uint8Array.from({ length: 5 * 3 * 4 }, (_, i) => (i * 37) & 255);
    for (const d of [deflate, storedDeflate]) {
      const back = await decodePng(await encodePng({ width: 5, height: 3, rgba }, d), inflate);
      expect([back.width, back.height]).toEqual([5, 3]);
      expect(Array.from(back.rgba)).toEqual(Array.from(rgba));
    }
    expect(inflateSync(await storedDeflate(new Uint8Array(70000).fill(9))).length).toBe(70000);
  });

  test("row filters: sub, up, average and Paeth", async () => {
    // Grey 8-bit, 3 × 2. Row 0 with sub: 10, 10+5, 15+5; row 1 with up, then again with average and Paeth.
    const sub = [1, 10, 5, 5];
    expect(Array.from((await decodePng(await png(3, 2, 8, 0, [...sub, 2, 1, 1, 1]), inflate)).rgba.filter((_, i) => i % 4 === 0))).toEqual([
      10, 15, 20, 11, 16, 21,
    ]);
    // Average of left and up: 5 + (0 + 10) / 2 = 10; 1 + (10 + 15) / 2 = 13; 3 + (13 + 20) / 2 = 19.
    expect(Array.from((await decodePng(await png(3, 2, 8, 0, [...sub, 3, 5, 1, 3]), inflate)).rgba.filter((_, i) => i % 4 === 0))).toEqual([
      10, 15, 20, 10, 13, 19,
    ]);
    // Paeth picks up (b) for the first byte and left or up after.
    expect(Array.from((await decodePng(await png(3, 2, 8, 0, [...sub, 4, 0, 0, 0]), inflate)).rgba.filter((_, i) => i % 4 === 0))).toEqual([
      10, 15, 20, 10, 15, 20,
    ]);
  });

  test("a 2-bit palette with transparency", async () => {
    const palette = [255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9];
    const image = await decodePng(await png(4, 1, 2, 3, [0, 0b00011011], [["PLTE", palette], ["tRNS", [0, 128]]]), inflate);
    expect(Array.from(image.rgba)).toEqual([255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255, 9, 9, 9, 255]);
  });

  test("grey with alpha, 16-bit RGB with a transparent colour key, 1-bit grey", async () => {
    expect(Array.from((await decodePng(await png(1, 1, 8, 4, [0, 77, 200]), inflate)).rgba)).toEqual([77, 77, 77, 200]);
    const rgb16 = await decodePng(await png(2, 1, 16, 2, [0, 1, 2, 3, 4, 5, 6, 9, 9, 9, 9, 9, 9], [["tRNS", [1, 2, 3, 4, 5, 6]]]), inflate);
    expect(Array.from(rgb16.rgba)).toEqual([1, 3, 5, 0, 9, 9, 9, 255]);
    expect(Array.from((await decodePng(await png(3, 1, 1, 0, [0, 0b10100000]), inflate)).rgba)).toEqual([255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255]);
  });

  test("interlaced pictures are put back together", async () => {
    // 2 × 2 RGB: pass 1 gives (0,0), pass 6 (1,0), pass 7 row 1.
    const raw = [0, 1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 4, 4, 4];
    const image = await decodePng(await png(2, 2, 8, 2, raw, [], 1), inflate);
    expect(Array.from(image.rgba.filter((_, i) => i % 4 === 0))).toEqual([1, 2, 3, 4]);
  });

  test.each([
    ["not a PNG", Uint8Array.from([1, 2, 3]), "not a PNG picture"],
    ["a bad colour type", null, "bad PNG header"],
  ])("%s is refused", async (_name, bytes, sentence) => {
    const data = bytes ?? (await png(1, 1, 8, 5, [0, 0]));
    await expect(decodePng(data, inflate)).rejects.toThrow(sentence);
  });

  test("data shorter than the picture is refused", async () => {
    await expect(decodePng(await png(4, 4, 8, 6, [0, 1, 2, 3]), inflate)).rejects.toThrow("PNG picture is cut short");
  });
});
