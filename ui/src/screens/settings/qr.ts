import qrcode from "qrcode-generator";

export interface QrMatrix {
  size: number;
  dark(row: number, col: number): boolean;
}

/** Level M, the smallest version that holds the text (UTF-8 bytes). */
export function encodeQr(text: string): QrMatrix {
  const qr = qrcode(0, "M");
  qr.addData(unescape(encodeURIComponent(text)), "Byte");
  qr.make();
  return { size: qr.getModuleCount(), dark: (r, c) => qr.isDark(r, c) };
}

export const kQuietZone = 4;

/** One SVG path of the dark modules, offset by the quiet zone; one unit per module. */
export function qrPath(m: QrMatrix): string {
  const parts: string[] = [];
  for (let r = 0; r < m.size; r++) {
    let c = 0;
    while (c < m.size) {
      if (!m.dark(r, c)) {
        c++;
        continue;
      }
      const start = c;
      while (c < m.size && m.dark(r, c)) c++;
      parts.push(`M${start + kQuietZone} ${r + kQuietZone}h${c - start}v1h${start - c}z`);
    }
  }
  return parts.join("");
}
