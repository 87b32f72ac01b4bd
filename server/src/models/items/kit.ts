// What every item builder starts from: the look's colours as paints, and the shape of its
// answer (the mesh, its textures and the angles its inventory icon is seen from).
import type { ItemLook } from '../../items.js';
import { fromRgb } from '../colour.js';
import type { Mesh, Paint } from '../mesh.js';
import { planar } from '../shapes.js';
import { drawTexture, type ModelTexture } from '../textures.js';

/** Icon angles in 2048ths of a turn. */
export interface Angles {
  xan2d: number;
  yan2d: number;
  zan2d: number;
}

export interface BuiltItem {
  mesh: Mesh;
  textures?: ModelTexture[];
  angles: Angles;
  /** How much of the icon the item fills (1: as large as fits). */
  share?: number;
}

export interface Kit {
  look: ItemLook;
  main: Paint;
  accent: Paint;
  dark: Paint;
  light: Paint;
  /** The main colour see-through by the look's alpha (opaque without one). */
  glass: Paint;
  /** The main colour with the look's texture when it has one, laid across x and y. */
  surface: Paint;
  textures: ModelTexture[];
  paint(rgb: number, extra?: Omit<Paint, 'colour'>): Paint;
}

/** Degrees to the icon's 2048ths of a turn. */
export const turn = (degrees: number) => Math.round((degrees * 2048) / 360) & 2047;

export function kit(look: ItemLook, textureSize = 40): Kit {
  const paint = (rgb: number, extra: Omit<Paint, 'colour'> = {}): Paint => ({ colour: fromRgb(rgb), ...extra });
  const main = paint(look.main);
  const textures: ModelTexture[] = [];
  let surface = main;
  if (look.texture) {
    const animated = look.texture === 'ripple' || look.texture === 'embers';
    textures.push(drawTexture(look.texture, look.main, look.accent, animated ? [look.texture === 'ripple' ? 3 : 1, 1] : [0, 0]));
    surface = { ...main, texture: planar(0, 1, textureSize, 0) };
  }
  return {
    look,
    main,
    accent: paint(look.accent),
    dark: { colour: fromRgb(look.main, 0.55) },
    light: { colour: fromRgb(look.main, 1.35) },
    glass: look.alpha ? { ...main, alpha: look.alpha } : main,
    surface,
    textures,
    paint,
  };
}
