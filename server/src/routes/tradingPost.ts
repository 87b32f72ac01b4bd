// The Trading Post's calls (open offers with a search, the latest trades) and the demo
// wiki's item pictures, which the page's activity list shows first.
import { HttpError, Reply, type Router } from '../http.js';
import { itemPicture } from '../sprites/market.js';
import { itemByWikiName } from '../stores/tradingPostItems.js';
import { parseOfferKind } from '../stores/tradingPost.js';
import type { ServerState } from '../state.js';

export function tradingPostRoutes({ tradingPost }: ServerState, router: Router): void {
  router.get('/launcher/trading-post/offers', (ctx) => ({
    offers: tradingPost.offers(parseOfferKind(ctx.query.get('kind')), ctx.query.get('q') ?? ''),
  }));
  router.get('/launcher/trading-post/recent', () => ({ trades: tradingPost.recent() }));
}

// The demo wiki lives under /wiki on this server (the page learns the address from the
// UI configuration): "/wiki/images/" + the item name with "_" for spaces + ".png".
export function wikiPictureRoutes(_state: ServerState, router: Router): void {
  router.get(/^\/wiki\/images\/(?<name>[^/]{1,200})\.png$/, (ctx) => {
    let name: string;
    try {
      name = decodeURIComponent(ctx.params.name).replace(/_/g, ' ');
    } catch {
      throw new HttpError(404, 'No such picture.');
    }
    const item = itemByWikiName(name);
    if (!item) throw new HttpError(404, 'No such picture.');
    return new Reply(200, itemPicture(item), { 'Content-Type': 'image/png', 'Cache-Control': 'public, max-age=3600' });
  });
}
