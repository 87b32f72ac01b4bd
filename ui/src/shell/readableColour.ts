// Text colours that a server gives (its ranks' colours) drawn on the page's dark textures:
// a colour too dark to read is lifted toward white until it reads at 4.5:1.

export type Rgb = readonly [number, number, number];

/** The lightest pixel of a panel's texture, the lightest surface such text sits on. */
export const kLightestSurface: Rgb = [0x43, 0x30, 0x1f];
export const kLeastContrast = 4.5;

/** Relative luminance as WCAG defines it. */
export function luminance([r, g, b]: Rgb): number {
  const lin = (c: number) => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

export function contrast(a: Rgb, b: Rgb): number {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x) as [number, number];
  return (hi + 0.05) / (lo + 0.05);
}

const mix = (c: Rgb, t: number): Rgb => c.map((v) => Math.min(255, Math.ceil(v + (255 - v) * t))) as unknown as Rgb;
const hex = (c: Rgb) => `#${c.map((v) => v.toString(16).padStart(2, "0")).join("")}`;

/**
 * "#rrggbb" of six hexadecimal digits, unchanged when it reads at 4.5:1 on `surface`, else
 * the least mix with white that does (the surfaces are dark, so white always reads).
 * Anything but six hexadecimal digits answers null.
 */
export function readableColour(digits: string, surface: Rgb = kLightestSurface): string | null {
  if (!/^[0-9a-fA-F]{6}$/.test(digits)) return null;
  const colour = [0, 2, 4].map((i) => parseInt(digits.slice(i, i + 2), 16)) as unknown as Rgb;
  if (contrast(colour, surface) >= kLeastContrast) return `#${digits.toLowerCase()}`;
  // Luminance grows with the share of white; rounding each channel up keeps the found share enough.
  let [low, high] = [0, 1];
  for (let step = 0; step < 20; step++) {
    const t = (low + high) / 2;
    if (contrast(mix(colour, t), surface) >= kLeastContrast) high = t;
    else low = t;
  }
  return hex(mix(colour, high));
}
