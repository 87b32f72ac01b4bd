// The game's 3D models: the demo items and npcs by id, and the characters of the signed-in
// account in their gear. Models are built in code the first time they are asked for.
import { HttpError, type Router } from '../http.js';
import { characterModel } from '../models/characters.js';
import type { ModelJson } from '../models/format.js';
import { itemModel } from '../models/items/index.js';
import { npcModel } from '../models/npcs.js';
import type { ServerState } from '../state.js';

const kBuilders: Readonly<Record<string, (id: number) => ModelJson | null>> = { item: itemModel, npc: npcModel };

export function modelRoutes(state: ServerState, router: Router): void {
  // Items and npcs never change while the server runs: each is built once.
  const built = new Map<string, ModelJson | null>();

  router.get(/^\/launcher\/v2\/model\/(?<kind>item|npc)\/(?<id>\d{1,6})$/, (ctx) => {
    const { kind, id } = ctx.params;
    const key = `${kind}/${Number(id)}`;
    if (!built.has(key)) built.set(key, kBuilders[kind](Number(id)));
    const model = built.get(key);
    if (!model) throw new HttpError(404, `There is no ${kind} model ${Number(id)}.`);
    return model;
  });

  // Only the signed-in account's own characters: anyone else's answers as if it did not exist.
  router.get(/^\/auth\/v2\/model\/character\/(?<name>[^/]{1,200})$/, (ctx) => {
    const account = state.accounts.requireSession(ctx.bearer);
    let name: string;
    try {
      name = decodeURIComponent(ctx.params.name);
    } catch {
      throw new HttpError(404, 'You have no character of that name.');
    }
    const character = account.characters.find((c) => c.login_username === name);
    if (!character) throw new HttpError(404, 'You have no character of that name.');
    return characterModel(character);
  });
}
