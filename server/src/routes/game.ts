// The game server's call: it redeems a launch token, once, for the character.
import { HttpError, type Router, text } from '../http.js';
import type { ServerState } from '../state.js';

export function gameRoutes(state: ServerState, router: Router): void {
  router.post('/game/redeem', async (ctx) => {
    const body = await ctx.json();
    const grant = state.launchTokens.redeem(text(body, 'token', { max: 256 }));
    if (!grant) throw new HttpError(401, 'That launch token is not valid any more.');
    return { account_id: grant.characterId, display_name: grant.displayName };
  });
}
