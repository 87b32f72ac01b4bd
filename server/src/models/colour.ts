// Colours in the game's 16-bit form: hue in bits 10 to 15 (0 to 63), saturation in bits 7
// to 9 (0 to 7), lightness in bits 0 to 6 (0 to 127).

/** The game's lighting darkens a face to roughly 0.1 to 0.9 of its lightness; the colours
 * we pick by eye are lifted so a face turned to the light shows about the colour picked. */
const kLift = 1.4;

export const hsl16 = (hue: number, saturation: number, lightness: number) => ((hue & 63) << 10) | ((saturation & 7) << 7) | (lightness & 127);

/** A 0xRRGGBB colour in the game's form; `shade` darkens (below 1) or lightens it. */
export function fromRgb(rgb: number, shade = 1): number {
  const r = ((rgb >> 16) & 255) / 255;
  const g = ((rgb >> 8) & 255) / 255;
  const b = (rgb & 255) / 255;
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  const l = (max + min) / 2;
  let h = 0;
  let s = 0;
  if (max !== min) {
    const d = max - min;
    s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
    if (max === r) h = (g - b) / d + (g < b ? 6 : 0);
    else if (max === g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h /= 6;
  }
  const lightness = Math.max(1, Math.min(127, Math.round(l * 127 * kLift * shade)));
  return hsl16(Math.floor(h * 64), Math.min(7, Math.floor(s * 8)), lightness);
}
