// A person of the demo world, built from body parts, with the worn items of their gear put
// on in place of the parts they cover. About 200 units tall, feet at y = 0, facing the
// viewer (-z).
import { type DemoItem, type ItemShape, type WornSlot, itemById } from '../items.js';
import { fromRgb } from './colour.js';
import { buildItem } from './items/index.js';
import { Mesh, type Paint } from './mesh.js';
import { box } from './shapes.js';
import type { ModelTexture } from './textures.js';

/** Colours of a body, 0xRRGGBB. */
export interface BodyLook {
  skin: number;
  hair: number;
  shirt: number;
  trousers: number;
  shoes: number;
}

type Part = 'head' | 'hair' | 'torso' | 'upperArms' | 'lowerArms' | 'hands' | 'hips' | 'legs' | 'feet';

function bodyParts(look: BodyLook): Record<Part, Mesh> {
  const p = (rgb: number): Paint => ({ colour: fromRgb(rgb), flat: true });
  const eyes = { colour: fromRgb(0x181010), flat: true, priority: 3 };
  const head = box(34, 36, 32, p(look.skin)).move(0, -176, 0);
  for (const x of [-8, 8]) head.add(box(5, 4, 2, eyes).move(x, -178, -16.5));
  head.add(box(8, 3, 2, { ...p(0x803020), priority: 3 }).move(0, -164, -16.5));
  head.add(box(14, 8, 12, p(look.skin)).move(0, -154, 0));
  const hair = box(36, 10, 34, p(look.hair)).move(0, -194, 1).add(box(36, 26, 8, p(look.hair)).move(0, -180, 14));
  const pair = (make: () => Mesh, x: number) => make().move(-x, 0, 0).add(make().move(x, 0, 0));
  return {
    head,
    hair,
    torso: box(50, 58, 28, p(look.shirt)).move(0, -121, 0),
    upperArms: pair(() => box(14, 38, 14, p(look.shirt)).move(0, -129, 0), 33),
    lowerArms: pair(() => box(12, 30, 12, p(look.skin)).move(0, -96, 0), 33),
    hands: pair(() => box(13, 14, 13, p(look.skin)).move(0, -74, 0), 33),
    hips: box(46, 14, 26, p(look.trousers)).move(0, -86, 0),
    legs: pair(() => box(19, 44, 20, p(look.trousers)).move(0, -58, 0).add(box(17, 30, 18, p(look.trousers)).move(0, -22, 0)), 11),
    feet: pair(() => box(19, 10, 30, p(look.shoes)).move(0, -5, -4), 11),
  };
}

// How a worn item sits: the size it is scaled to (its width from side to side, or its height
// for long things) and where its box goes.
interface Fit {
  size: number;
  by: 'width' | 'height';
  /** Where the item's box lands: its centre across (x, z) and its bottom or top (y). */
  at: [number, number, number];
  anchor: 'bottom' | 'top' | 'centre';
  /** Degrees about y (a cape turns its outside to the back), then about x (a blade leans forward). */
  turnY?: number;
  turnX?: number;
  covers?: Part[];
}

const kHeadFits: Partial<Record<ItemShape, Fit>> = {
  helm: { size: 60, by: 'width', at: [0, -158, 0], anchor: 'bottom', covers: ['hair'] },
  crown: { size: 52, by: 'width', at: [0, -188, 0], anchor: 'bottom' },
  hat: { size: 104, by: 'width', at: [0, -186, 0], anchor: 'bottom', covers: ['hair'] },
};

const kWeaponLength: Partial<Record<ItemShape, number>> = { dagger: 48, sword: 96, whip: 60, bow: 120, staff: 190, trident: 190, pickaxe: 70, hatchet: 60, rod: 170 };

function fitFor(item: DemoItem, slot: WornSlot): Fit | null {
  switch (slot) {
    case 'head':
      return kHeadFits[item.look.shape] ?? null;
    case 'cape':
      return { size: 150, by: 'height', at: [0, -154, 18], anchor: 'top', turnY: 180 };
    case 'weapon': {
      const length = kWeaponLength[item.look.shape];
      // Held in the right hand, the grip about a fifth up from the item's bottom.
      return length ? { size: length, by: 'height', at: [-33, -74 + length * 0.22, -4], anchor: 'bottom', turnX: 15 } : null;
    }
    case 'shield':
      return { size: item.look.shape === 'kiteshield' ? 86 : 66, by: 'height', at: [43, -100, -6], anchor: 'centre' };
    case 'body':
      return { size: 80, by: 'width', at: [0, -152, 0], anchor: 'top', covers: ['torso', 'upperArms'] };
    case 'legs':
      return { size: 88, by: 'height', at: [0, -94, 0], anchor: 'top', covers: ['hips', 'legs'] };
    case 'feet':
      return { size: 42, by: 'width', at: [0, 0, -4], anchor: 'bottom', covers: ['feet'] };
    case 'neck':
      return { size: 34, by: 'height', at: [0, -150, -15], anchor: 'top' };
    default:
      return null; // gloves recolour the hands; a ring is too small to see
  }
}

function place(mesh: Mesh, fit: Fit): Mesh {
  if (fit.turnY) mesh.rotate('y', fit.turnY);
  const { min, max } = mesh.bounds();
  const extent = fit.by === 'width' ? max[0] - min[0] : max[1] - min[1];
  const s = fit.size / extent;
  mesh.move(-(min[0] + max[0]) / 2, 0, -(min[2] + max[2]) / 2).scale(s);
  if (fit.turnX) mesh.rotate('x', fit.turnX);
  const b = mesh.bounds();
  const y = fit.anchor === 'bottom' ? b.max[1] : fit.anchor === 'top' ? b.min[1] : (b.min[1] + b.max[1]) / 2;
  return mesh.move(fit.at[0], fit.at[1] - y, fit.at[2]);
}

export interface Dressed {
  mesh: Mesh;
  textures: ModelTexture[];
}

/** A body in the items given (ids of the demo items; unknown ids and unworn items are left out). */
export function dressedBody(look: BodyLook, worn: readonly number[]): Dressed {
  const parts = bodyParts(look);
  const covered = new Set<Part>();
  const gear: Mesh[] = [];
  const textures: ModelTexture[] = [];
  for (const id of worn) {
    const item = itemById(id);
    if (!item?.slot) continue;
    if (item.slot === 'hands') {
      parts.hands.repaint((paint) => ({ ...paint, colour: fromRgb(item.look.main) }));
      continue;
    }
    const fit = fitFor(item, item.slot);
    if (!fit) continue;
    const built = buildItem(item);
    // The item's textures join the body's list: move its faces' texture numbers along.
    const shift = textures.length;
    textures.push(...(built.textures ?? []));
    built.mesh.repaint((paint) => (paint.texture ? { ...paint, texture: { ...paint.texture, index: paint.texture.index + shift } } : paint));
    gear.push(place(built.mesh, fit));
    for (const part of fit.covers ?? []) covered.add(part);
  }
  const mesh = new Mesh();
  for (const [name, part] of Object.entries(parts) as [Part, Mesh][]) if (!covered.has(name)) mesh.add(part);
  for (const g of gear) mesh.add(g);
  return { mesh, textures };
}
