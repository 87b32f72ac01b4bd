// The items traded on the demo Trading Post: the world's items (items.ts) that change
// hands between players, with a believable price and lot size each, and the shape of the
// small picture the demo wiki draws for them.
import { type DemoItem, type ItemShape as ModelShape, itemById } from '../items.js';

export type ItemShape =
  | 'blade'
  | 'whip'
  | 'bow'
  | 'arrows'
  | 'staff'
  | 'bar'
  | 'potion'
  | 'rune'
  | 'gem'
  | 'helm'
  | 'shield'
  | 'ring'
  | 'amulet'
  | 'ore'
  | 'logs'
  | 'fish'
  | 'cape'
  | 'seed';

export interface MarketItem {
  obj: number;
  name: string;
  price: number; // coins each, around which offers and trades wander
  lot: number; // a typical quantity in one offer
  shape: ItemShape;
  colour: number; // main colour, 0xRRGGBB
  accent: number;
  wiki: boolean; // false: the demo wiki has no picture, so the page falls back to its own
}

// The wiki's picture shape for a model's shape; potions show their contents' colour.
const kPictureShapes: Partial<Record<ModelShape, ItemShape>> = {
  dagger: 'blade',
  sword: 'blade',
  whip: 'whip',
  bow: 'bow',
  arrows: 'arrows',
  staff: 'staff',
  trident: 'staff',
  bar: 'bar',
  potion: 'potion',
  rune: 'rune',
  gem: 'gem',
  helm: 'helm',
  shield: 'shield',
  kiteshield: 'shield',
  ring: 'ring',
  amulet: 'amulet',
  ore: 'ore',
  logs: 'logs',
  fish: 'fish',
  cape: 'cape',
  seed: 'seed',
};

function traded(id: number, price: number, lot: number, wiki = true): MarketItem {
  const item: DemoItem | undefined = itemById(id);
  const shape = item && kPictureShapes[item.look.shape];
  if (!item || !shape) throw new Error(`item ${id} cannot be traded on the demo Trading Post`);
  const potion = shape === 'potion';
  return {
    obj: id,
    name: item.name,
    price,
    lot,
    shape,
    colour: potion ? item.look.accent : item.look.main,
    accent: potion ? 0xc8b89a : item.look.accent,
    wiki,
  };
}

export const kMarketItems: readonly MarketItem[] = [
  traded(4151, 182_000, 2),
  traded(4153, 96_500, 2, false),
  traded(1301, 640_000, 1),
  traded(4587, 2_450_000, 1),
  traded(1271, 14_500, 3),
  traded(892, 38, 2_000),
  traded(1319, 14_200_000, 1),
  traded(2357, 310, 500),
  traded(2363, 1_180, 300),
  traded(2434, 9_800, 20),
  traded(3024, 11_250, 20),
  traded(563, 188, 5_000),
  traded(556, 4, 25_000),
  traded(1631, 1_650_000, 1),
  traded(1615, 412_000, 4),
  traded(1163, 86_000, 1),
  traded(1201, 240_000, 1),
  traded(2550, 5_600_000, 1),
  traded(1712, 3_200_000, 1),
  traded(453, 120, 1_000),
  traded(1521, 95, 1_000),
  traded(4713, 60, 1_000),
  traded(385, 642, 200),
  traded(7946, 1_020, 150),
  traded(4711, 210, 300),
  traded(6570, 12_000, 1),
  traded(5295, 45_000, 10),
];

export function itemByWikiName(name: string): MarketItem | undefined {
  const wanted = name.toLowerCase();
  return kMarketItems.find((i) => i.wiki && i.name.toLowerCase() === wanted);
}
