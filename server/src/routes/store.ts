// The store screen's calls: the current catalogue (or, with --legacy-store, only the older
// one), buying with tokens, the products' pictures and the item renders they point at.
import { HttpError, Reply, type Router, badRequest } from '../http.js';
import type { ServerState } from '../state.js';
import { kLanternFrames, kStoreArt, bowRender, lanternFrame } from '../storeArt.js';
import { kBowObj, kLanternObj, olderCatalogue } from '../stores/catalogue.js';

const kLanternDelays = [5, 5, 6, 6, 5, 5, 6, 6]; // in the game's 20 ms units

// The item renders a product may point at: the lantern is animated (frames and a .json
// that describes them), the bow is a single picture with no .json.
const renderPng = (obj: string, word: string, frame: number): Buffer | null => {
  if (word !== 'item') return null;
  if (obj === String(kLanternObj) && frame < kLanternFrames) return lanternFrame(frame);
  if (obj === String(kBowObj) && frame === 0) return bowRender();
  return null;
};

const png = (body: Buffer) => new Reply(200, body, { 'Content-Type': 'image/png', 'Cache-Control': 'public, max-age=3600' });

function wholeNumber(body: Record<string, unknown>, name: string): number {
  const value = body[name];
  if (typeof value !== 'number' || !Number.isSafeInteger(value)) throw badRequest(`The field "${name}" must be a whole number.`);
  return value;
}

export function storeRoutes(state: ServerState, router: Router): void {
  const { accounts, wallet, catalogue } = state;
  const absent = () => new HttpError(404, 'Not found.');

  router.get('/launcher/v2/store', () => {
    if (state.legacyStore) throw absent();
    return catalogue.current();
  });

  router.get('/auth/store', (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    if (!state.legacyStore) throw absent();
    return olderCatalogue(catalogue, account, state.payments);
  });

  router.post('/auth/v2/store/buy', async (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    if (state.legacyStore) throw absent();
    const body = await ctx.json();
    const def = catalogue.find(body['product_id']);
    const character = wallet.character(account, wholeNumber(body, 'account_id'));
    const quantity = body['quantity'] === undefined ? 1 : wholeNumber(body, 'quantity');
    return state.store.change((data) => {
      // Checked and spent against the saved state in one change, so two orders cannot both
      // take the last item or the last tokens.
      const a = data.accounts.find((x) => x.id === account.id)!;
      const total = catalogue.price(a, character, def, quantity);
      const what = quantity > 1 ? `${quantity} x ${def.title}` : def.title;
      const order = wallet.spend(data, a.id, character.account_id, total, { product_id: def.id, item: what, quantity });
      return {
        order_id: order.id,
        tokens: a.tokens,
        paid_tokens: a.paid_tokens,
        price_tokens: total,
        message: catalogue.deliveryMessage(def, quantity, character),
      };
    });
  });

  router.get(/^\/launcher\/v2\/store\/art\/(?<file>[a-z0-9-]{1,40}\.png)$/, (ctx) => {
    const draw = kStoreArt[ctx.params.file];
    if (!draw) throw new HttpError(404, 'No such picture.');
    return png(draw());
  });

  router.get(/^\/launcher\/v2\/render\/(?<obj>\d{1,10})\/(?<word>[a-z]{1,16})(?:-(?<frame>\d{1,3}))?\.(?<ext>png|json)$/, (ctx) => {
    const { obj, word, frame, ext } = ctx.params;
    if (ext === 'json') {
      if (frame !== undefined || word !== 'item' || obj !== String(kLanternObj)) throw new HttpError(404, 'No such render.');
      return { frames: kLanternFrames, frame_url: `/launcher/v2/render/${obj}/${word}-`, info: { name: 'Wisp lantern', delays: kLanternDelays } };
    }
    const picture = renderPng(obj, word, frame === undefined ? 0 : Number(frame));
    if (!picture) throw new HttpError(404, 'No such render.');
    return png(picture);
  });

  // Frame addresses are the .json's frame_url followed by the frame number.
  router.get(/^\/launcher\/v2\/render\/(?<obj>\d{1,10})\/(?<word>[a-z]{1,16})-(?<frame>\d{1,3})$/, (ctx) => {
    const picture = renderPng(ctx.params.obj, ctx.params.word, Number(ctx.params.frame));
    if (!picture) throw new HttpError(404, 'No such render.');
    return png(picture);
  });
}
