// The demo world's items: every thing the store, the Trading Post, the personal shop and the
// hiscores' activity logs name, with its examine text and the look its 3D model is built
// from (models/items/). Ids and names here are the ones the other parts of the server use.

/** Where a worn item sits on a character. */
export type WornSlot = 'head' | 'cape' | 'neck' | 'weapon' | 'body' | 'shield' | 'legs' | 'hands' | 'feet' | 'ring';

export type ItemCategory = 'weapon' | 'armour' | 'tool' | 'rune' | 'food' | 'ore' | 'gem' | 'cosmetic' | 'pet' | 'resource' | 'potion' | 'misc';

/** The model families models/items/ knows how to build. */
export type ItemShape =
  | 'dagger'
  | 'sword'
  | 'whip'
  | 'bow'
  | 'arrows'
  | 'staff'
  | 'trident'
  | 'pickaxe'
  | 'hatchet'
  | 'rod'
  | 'shield'
  | 'kiteshield'
  | 'helm'
  | 'crown'
  | 'hat'
  | 'platebody'
  | 'platelegs'
  | 'cape'
  | 'boots'
  | 'gloves'
  | 'ring'
  | 'amulet'
  | 'rune'
  | 'bar'
  | 'ore'
  | 'gem'
  | 'logs'
  | 'fish'
  | 'potion'
  | 'cup'
  | 'seed'
  | 'lantern'
  | 'lamp'
  | 'pouch'
  | 'scroll'
  | 'chest'
  | 'hound'
  | 'wyrm';

/** Colours as 0xRRGGBB; the model builder turns them into the game's 16-bit HSL. */
export interface ItemLook {
  shape: ItemShape;
  main: number;
  accent: number;
  /** A see-through part (glass, a glow): 0 opaque to 255 almost clear. */
  alpha?: number;
  /** A texture drawn in code (models/textures.ts) on the item's main surface. */
  texture?: 'ripple' | 'embers' | 'frost' | 'grain';
}

export interface DemoItem {
  id: number;
  name: string;
  examine: string;
  category: ItemCategory;
  slot?: WornSlot;
  look: ItemLook;
}

const item = (id: number, name: string, category: ItemCategory, examine: string, look: ItemLook, slot?: WornSlot): DemoItem =>
  slot ? { id, name, examine, category, slot, look } : { id, name, examine, category, look };

export const kItems: readonly DemoItem[] = [
  // Weapons
  item(4151, 'Frostbrand dagger', 'weapon', 'Rimewood ice, folded into a blade. It never quite warms.', { shape: 'dagger', main: 0x9fd8ff, accent: 0x5a3a1e, texture: 'frost' }, 'weapon'),
  item(4153, 'Emberforged dagger', 'weapon', 'Smithed in the forges under Cinderfall. Still warm.', { shape: 'dagger', main: 0xff981f, accent: 0x5a3a1e, texture: 'embers' }, 'weapon'),
  item(1301, 'Frostbrand sword', 'weapon', 'A long blade of clear blue ice with a silver guard.', { shape: 'sword', main: 0x9fd8ff, accent: 0xc8c8d0, alpha: 60 }, 'weapon'),
  item(1307, 'Emberwood staff', 'weapon', 'A charred staff whose tip never stops smouldering.', { shape: 'staff', main: 0x5a3a1e, accent: 0xff7a1f, alpha: 90 }, 'weapon'),
  item(1308, 'Duskiron arrows', 'weapon', 'A bundle of arrows with dark iron heads and grey fletching.', { shape: 'arrows', main: 0x8a6a4a, accent: 0x5b6470 }),
  item(4200, 'Rimewood bow', 'weapon', 'Carved from the pale wood north of Hollowmere.', { shape: 'bow', main: 0xe8e0c8, accent: 0x6a4a2a }, 'weapon'),
  item(4587, 'Thornvine whip', 'weapon', 'A living vine that has learned to bite.', { shape: 'whip', main: 0x4f8a2e, accent: 0x6b4a2a }, 'weapon'),
  item(1271, 'Rimewood shortbow', 'weapon', 'A short bow of pale, springy wood.', { shape: 'bow', main: 0xb9d4e0, accent: 0x6a4a2a }, 'weapon'),
  item(892, 'Rimewood arrows', 'weapon', 'Light arrows that fly true in the cold.', { shape: 'arrows', main: 0xe8e0c8, accent: 0xb9d4e0 }),
  item(1319, 'Tidecaller trident', 'weapon', 'Salt still crusts its prongs. The sea wants it back.', { shape: 'trident', main: 0x3fb6c8, accent: 0xffd040, texture: 'ripple' }, 'weapon'),
  // Armour
  item(1302, 'Hollowmere kiteshield', 'armour', 'A tall shield bearing the heron of Hollowmere.', { shape: 'kiteshield', main: 0x3a5a8a, accent: 0xd0d0d8 }, 'shield'),
  item(1303, 'Stormguard helm', 'armour', 'A storm-grey helm with a crest of gull feathers.', { shape: 'helm', main: 0x7a8490, accent: 0xf0f0f0 }, 'head'),
  item(1304, 'Duskiron platebody', 'armour', 'Heavy plate of dark iron, riveted at the shoulders.', { shape: 'platebody', main: 0x5b6470, accent: 0xc8a040 }, 'body'),
  item(1305, "Warden's cloak", 'cosmetic', 'Worn by those who keep watch over the moor. Its hem ripples like marsh water.', { shape: 'cape', main: 0x2f5a4a, accent: 0xc8a040, texture: 'ripple' }, 'cape'),
  item(1309, 'Duskiron platelegs', 'armour', 'Leg plates of dark iron. They clank on stairs.', { shape: 'platelegs', main: 0x5b6470, accent: 0x3a3f46 }, 'legs'),
  item(1310, 'Marsh leather gloves', 'armour', 'Supple gloves, oiled against the damp.', { shape: 'gloves', main: 0x6a4a2a, accent: 0x4a3220 }, 'hands'),
  item(1163, 'Hollowmere helm', 'armour', 'A plain helm, dented by honest work.', { shape: 'helm', main: 0x8c96a0, accent: 0x3a3f46 }, 'head'),
  item(1201, 'Wardstone shield', 'armour', 'A round shield with an ember-orange boss.', { shape: 'shield', main: 0x6a7480, accent: 0xff981f }, 'shield'),
  item(4714, 'Wayfarer boots', 'armour', 'Boots that have walked every road of the moor twice.', { shape: 'boots', main: 0x7a5232, accent: 0x3a2414 }, 'feet'),
  // Jewellery
  item(1306, 'Tideglass ring', 'armour', 'A ring of sea-green glass that hums near water.', { shape: 'ring', main: 0xd8d8e0, accent: 0x3fc8a0, alpha: 70 }, 'ring'),
  item(2550, 'Frostfall ring', 'armour', 'A gold band set with a shard of winter.', { shape: 'ring', main: 0xffd040, accent: 0x7fe0ff, alpha: 40 }, 'ring'),
  item(1712, 'Amulet of the moor', 'armour', 'A gold amulet with a stone the colour of bog moss.', { shape: 'amulet', main: 0xffd040, accent: 0x4fb060 }, 'neck'),
  // Tools
  item(1265, 'Duskiron pickaxe', 'tool', 'For the deep veins under the moor.', { shape: 'pickaxe', main: 0x5b6470, accent: 0x8a6a4a }, 'weapon'),
  item(1351, 'Duskiron hatchet', 'tool', 'Sharp enough for rimewood, almost.', { shape: 'hatchet', main: 0x5b6470, accent: 0x8a6a4a }, 'weapon'),
  item(4601, 'Saltmarsh fishing rod', 'tool', 'A long rod with a cork grip and a brass reel.', { shape: 'rod', main: 0x8a6a4a, accent: 0xc8a040 }, 'weapon'),
  // Runes
  item(563, 'Hex rune', 'rune', 'A violet stone that whispers when held.', { shape: 'rune', main: 0x8a5ad8, accent: 0xd8c8ff }),
  item(556, 'Ash rune', 'rune', 'A grey stone, light as cinders.', { shape: 'rune', main: 0x8c8c8c, accent: 0xffffff }),
  // Resources
  item(2357, 'Moorgold bar', 'resource', 'A bar of soft, warm-coloured gold.', { shape: 'bar', main: 0xe0b040, accent: 0xfff080 }),
  item(2363, 'Duskiron bar', 'resource', 'A bar of dark iron, cold to the touch.', { shape: 'bar', main: 0x5b6470, accent: 0x9aa4b0 }),
  item(453, 'Deepvein ore', 'ore', 'A lump of rock shot through with gold.', { shape: 'ore', main: 0x5a4a3a, accent: 0xffd040 }),
  item(1521, 'Rimewood logs', 'resource', 'Pale logs that smell of snow.', { shape: 'logs', main: 0x8a6a4a, accent: 0xe8d8b0, texture: 'grain' }),
  item(4713, 'Pine logs', 'resource', 'Resinous logs from the western ridge.', { shape: 'logs', main: 0x6a4a2a, accent: 0xd8b880, texture: 'grain' }),
  item(5295, 'Cinderbloom seed', 'resource', 'It is warm, and it is waiting.', { shape: 'seed', main: 0xb04020, accent: 0xffa040 }),
  // Gems
  item(1631, 'Stormglass shard', 'gem', 'Lightning, caught and kept in glass.', { shape: 'gem', main: 0x7fe0ff, accent: 0xffffff, alpha: 50 }),
  item(1615, 'Moorheart garnet', 'gem', 'A deep red stone from the heart of the bog.', { shape: 'gem', main: 0xd02040, accent: 0xff9aa8 }),
  // Food and potions
  item(385, 'Saltmarsh eel', 'food', 'Slippery, even when cooked.', { shape: 'fish', main: 0x6a8a5a, accent: 0xc8d8a0 }),
  item(7946, 'Smoked cragfin', 'food', 'Smoked over rimewood chips. Rich and salty.', { shape: 'fish', main: 0xc08050, accent: 0xffd8a0 }),
  item(4711, 'Raw trout', 'food', 'A fresh trout from the Hollowmere streams.', { shape: 'fish', main: 0x8a9aa0, accent: 0xd890a0 }),
  item(4712, 'Moor tea', 'food', 'Heather tea, strong enough to stand a spoon in.', { shape: 'cup', main: 0xe8e0d0, accent: 0x8a4a20 }),
  item(2434, 'Draught of embers', 'potion', 'It glows. Drink it before it stops.', { shape: 'potion', main: 0xc8d8e0, accent: 0xff5a1f, alpha: 110 }),
  item(3024, 'Tonic of the deep', 'potion', 'Tastes of the sea floor. Breathe easy.', { shape: 'potion', main: 0xc8d8e0, accent: 0x3a7bff, alpha: 110 }),
  // Cosmetics and curiosities
  item(4160, 'Wisp lantern', 'cosmetic', 'A lantern with a marsh wisp inside. It seems content.', { shape: 'lantern', main: 0x3a3f46, accent: 0x9fffd0, alpha: 100 }),
  item(4310, 'Sovereign mantle', 'cosmetic', 'A royal mantle for the most generous friends of Vexmoor.', { shape: 'cape', main: 0x6a1a8a, accent: 0xffd040 }, 'cape'),
  item(4311, 'Harvest crown', 'cosmetic', 'A crown of wheat and rowan berries.', { shape: 'crown', main: 0xd8b040, accent: 0xc02020 }, 'head'),
  item(4602, "Saltmarsh angler's hat", 'cosmetic', 'A wide hat that smells of the sea.', { shape: 'hat', main: 0xc8a860, accent: 0x3a5a8a }, 'head'),
  item(6570, 'Bramble cloak', 'cosmetic', 'Woven from bramble runners. Mind the thorns.', { shape: 'cape', main: 0x3f6a2a, accent: 0x8ab05a }, 'cape'),
  item(4501, 'Lamp of Insight', 'misc', 'Rub it and learn something about yourself.', { shape: 'lamp', main: 0xd8a030, accent: 0xfff0a0 }),
  item(4502, 'Pouch of returning runes', 'misc', 'Runes put in it find their way back.', { shape: 'pouch', main: 0x6a4a8a, accent: 0xd8c8ff }),
  item(4503, 'Name change scroll', 'misc', 'Write a new name on it. Choose well.', { shape: 'scroll', main: 0xe8dcb8, accent: 0xa02020 }),
  item(4603, 'Moorland mystery chest', 'misc', 'Something rattles inside.', { shape: 'chest', main: 0x7a5232, accent: 0xd8b040 }),
  // Pets
  item(4401, 'Moorhound pup', 'pet', 'A shaggy pup that follows anyone with a biscuit.', { shape: 'hound', main: 0x8a6a4a, accent: 0x3a2a1e }),
  item(4402, 'Ice wyrmling', 'pet', 'A tiny wyrm that sneezes frost.', { shape: 'wyrm', main: 0x9fd8ff, accent: 0xffffff, alpha: 40 }),
];

const kById = new Map(kItems.map((i) => [i.id, i]));

export function itemById(id: number): DemoItem | undefined {
  return kById.get(id);
}
