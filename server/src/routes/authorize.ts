// The stand-in for Discord's authorize page, which the player's browser visits.
import type { Router } from '../http.js';
import type { ServerState } from '../state.js';

export function authorizeRoutes({ discord }: ServerState, router: Router): void {
  router.get('/oauth2/authorize', (ctx) => {
    discord.consentPage(ctx.res, ctx.query);
    return undefined;
  });
  router.post('/oauth2/authorize', async (ctx) => {
    await discord.decide(ctx.req, ctx.res);
    return undefined;
  });
}
