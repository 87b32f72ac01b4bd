// Every demo item's 3D model, built from its look, with icon parameters that fit the item
// into its 36 by 32 inventory picture.
import { type DemoItem, type ItemShape, itemById } from '../../items.js';
import { encodeModel, type ModelJson, roundedPositions } from '../format.js';
import { fitIcon } from '../iconFit.js';
import type { Mesh } from '../mesh.js';
import * as armour from './armour.js';
import * as creatures from './creatures.js';
import * as goods from './goods.js';
import { type BuiltItem, type Kit, kit } from './kit.js';
import * as weapons from './weapons.js';

const kBuilders: Record<ItemShape, (k: Kit) => BuiltItem> = {
  dagger: weapons.dagger,
  sword: weapons.sword,
  whip: weapons.whip,
  bow: weapons.bow,
  arrows: weapons.arrows,
  staff: weapons.staff,
  trident: weapons.trident,
  pickaxe: weapons.pickaxe,
  hatchet: weapons.hatchet,
  rod: weapons.fishingRod,
  shield: armour.shield,
  kiteshield: armour.kiteshield,
  helm: armour.helm,
  crown: armour.crown,
  hat: armour.hat,
  platebody: armour.platebody,
  platelegs: armour.platelegs,
  cape: armour.cape,
  boots: armour.boots,
  gloves: armour.gloves,
  ring: goods.ring,
  amulet: goods.amulet,
  rune: goods.rune,
  bar: goods.bar,
  ore: goods.ore,
  gem: goods.gem,
  logs: goods.logs,
  seed: goods.seed,
  lantern: goods.lantern,
  lamp: goods.lamp,
  pouch: goods.pouch,
  scroll: goods.scroll,
  chest: goods.chest,
  fish: goods.fish,
  potion: goods.potion,
  cup: goods.cup,
  hound: creatures.hound,
  wyrm: creatures.wyrm,
};

/** The item's mesh and textures as it is held or worn (before any placing on a body). */
export function buildItem(item: DemoItem): BuiltItem {
  return kBuilders[item.look.shape](kit(item.look));
}

export function itemMesh(item: DemoItem): Mesh {
  return buildItem(item).mesh;
}

/** The item model the page asks for, with its icon parameters; null for an unknown id. */
export function itemModel(id: number): ModelJson | null {
  const item = itemById(id);
  if (!item) return null;
  const built = buildItem(item);
  const icon = fitIcon(roundedPositions(built.mesh), built.angles, built.share);
  return encodeModel(built.mesh, { kind: 'item', textures: built.textures, icon });
}
