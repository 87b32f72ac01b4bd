// Base64 into bytes without atob's string round trip: models carry large
// binary fields and the decoder runs in workers and in Node as well.

const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

function valueTable(): Int8Array {
  const table = new Int8Array(128).fill(-1);
  for (let i = 0; i < kAlphabet.length; i++) table[kAlphabet.charCodeAt(i)] = i;
  table["-".charCodeAt(0)] = 62; // URL-safe spellings read the same
  table["_".charCodeAt(0)] = 63;
  return table;
}

/** Decodes base64 (padding and white space optional); fails on any other character. */
export function decodeBase64(text: string): Uint8Array {
  const table = valueTable();
  const out = new Uint8Array(Math.floor((text.length * 3) / 4) + 3);
  let bits = 0;
  let count = 0;
  let length = 0;
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code === 61 /* = */) break;
    if (code === 32 || code === 10 || code === 13 || code === 9) continue;
    const value = code < 128 ? table[code] : -1;
    if (value < 0) throw new Error("model data is not base64");
    bits = (bits << 6) | value;
    count += 6;
    if (count >= 8) {
      count -= 8;
      out[length++] = (bits >> count) & 0xff;
    }
  }
  return out.subarray(0, length);
}
