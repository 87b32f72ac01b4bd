// The bonds screen's calls: the offer and buying bonds through the checkout. Bonds go to a
// character as items; they count toward a donator rank only when redeemed in game.
import type { Router } from '../http.js';
import type { ServerState } from '../state.js';
import { bondQuantity, bondsItem, bondsOffer, kBond } from '../stores/bonds.js';
import { characterFor, plainName } from '../stores/payments.js';

export function bondRoutes(state: ServerState, router: Router): void {
  const { accounts, checkouts } = state;

  router.get('/launcher/v2/bonds', () => bondsOffer(state.payments));

  router.post('/auth/v2/bonds/buy', async (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    const body = await ctx.json();
    const character = characterFor(state.wallet, account, body['account_id']);
    const quantity = bondQuantity(body['quantity']);
    const item = bondsItem(quantity);
    return checkouts.checkout(
      account,
      {
        character_account_id: character.account_id,
        what: `${item} for ${plainName(character)}`,
        amount_cents: quantity * kBond.price_cents,
        currency: kBond.currency,
        delivery: { tokens: 0, donate_cents: 0, item },
      },
      state.address.base,
    );
  });
}
