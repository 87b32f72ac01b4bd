// The personal shop's calls: the player's cards, revealing one, buying one with tokens for
// a character, and the one re-roll per shop.
import { HttpError, type Router } from '../http.js';
import type { ServerState } from '../state.js';
import { characterFor } from '../stores/payments.js';

export function myShopRoutes(state: ServerState, router: Router): void {
  const { accounts, myShops } = state;
  const slotOf = (body: Record<string, unknown>) => {
    const slot = body['slot'];
    if (typeof slot !== 'number' || !Number.isSafeInteger(slot)) throw new HttpError(400, 'The field "slot" must be a whole number.');
    return slot;
  };

  router.get('/auth/v2/my-shop', (ctx) => myShops.view(accounts.requireSession(ctx.bearer)));

  router.post('/auth/v2/my-shop/reveal', async (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    return myShops.reveal(account, slotOf(await ctx.json()));
  });

  router.post('/auth/v2/my-shop/buy', async (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    const body = await ctx.json();
    return myShops.buy(account, slotOf(body), characterFor(state.wallet, account, body['account_id']));
  });

  router.get('/auth/v2/my-shop/reroll', (ctx) => myShops.rerollInfo(accounts.requireSession(ctx.bearer)));

  router.post('/auth/v2/my-shop/reroll', (ctx) => myShops.reroll(accounts.requireSession(ctx.bearer)));
}
