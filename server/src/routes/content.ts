// The home, the news and the content pages, and their pictures.
import { HttpError, Reply, type Router } from '../http.js';
import type { ServerState } from '../state.js';

const kDay = 24 * 60 * 60 * 1000;

function png(bytes: Buffer | null, what: string): Reply {
  if (!bytes) throw new HttpError(404, `No such ${what}.`);
  return new Reply(200, bytes, { 'Content-Type': 'image/png', 'Cache-Control': 'public, max-age=3600' });
}

function decoded(piece: string): string {
  try {
    return decodeURIComponent(piece);
  } catch {
    throw new HttpError(400, 'That page name is not readable.');
  }
}

export function contentRoutes(state: ServerState, router: Router): void {
  const { content, catalogue } = state;
  const start = state.clock();

  router.get('/launcher/v2/home', () => {
    if (!content.servesHomeRecord) throw new HttpError(404, 'Not found.');
    const base = state.address.base;
    const top = content.featured(base);
    const featured = ['frostbrand-dagger', 'wisp-lantern', 'frostfall-bundle', 'frostfall-pass'].map((id, i) => ({
      tag: i === 0 ? 'Sale' : null,
      product: catalogue.product(catalogue.find(id)),
    }));
    return {
      event: {
        label: 'Event',
        title: 'Frostfall',
        subtitle: 'The Rimewood opens: hunt the Ice Wyrm before the thaw',
        image_url: top.image_url,
        news_id: top.id,
        link_label: 'Read the story',
      },
      sale: {
        text: 'Frostfall sale: daggers 25% off',
        // The dagger's sale in the store ends at the same moment.
        ends_at: new Date(start + 5 * kDay + 6 * 60 * 60 * 1000).toISOString(),
        link: 'launcher://store/product/frostbrand-dagger',
      },
      featured_source: 'products',
      featured,
      news: content.news(base),
    };
  });

  router.get('/launcher/news', () => ({ news: content.news(state.address.base) }));
  router.get('/launcher/featured', () => ({ featured: content.featured(state.address.base) }));

  router.get(/^\/launcher\/v2\/pages\/(?<slug>[^/]{1,200})$/, (ctx) => {
    const found = content.page(decoded(ctx.params.slug));
    if (!found) throw new HttpError(404, 'There is no such page.');
    return found;
  });

  router.get(/^\/launcher\/news-art\/(?<name>[a-z]{1,40})\.png$/, (ctx) => png(content.art(ctx.params.name), 'picture'));
  router.get(/^\/launcher\/v2\/ui\/media\/(?<name>[a-z0-9-]{1,60}\.png)$/, (ctx) => png(content.media(ctx.params.name), 'picture'));
}
