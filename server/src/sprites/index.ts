// Every game sprite the demo server draws, by id. A screen adds its own table here.
import { kBondSprites } from './bonds.js';
import { kFriendsChatSprites } from './friendsChat.js';
import { kHiscoresSprites } from './hiscores.js';
import { kHomeSprites } from './home.js';
import { kMyShopSprites } from './myShop.js';
import { kNavigationSprites } from './navigation.js';
import { kStoreSprites } from './store.js';
import { kWikiSprites } from './wiki.js';
import type { SpriteTable } from './table.js';

const kTables: readonly SpriteTable[] = [kNavigationSprites, kHiscoresSprites, kFriendsChatSprites, kStoreSprites, kHomeSprites, kBondSprites, kMyShopSprites, kWikiSprites];

export function spritePng(id: string): Buffer | null {
  for (const table of kTables) {
    const draw = table[id];
    if (draw) return draw();
  }
  return null;
}
