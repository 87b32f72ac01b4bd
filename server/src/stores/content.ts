// The server's content: its content pages by slug, its news and their pictures. How much
// of the home it serves is a start option, so the page's fallbacks can be tried.
import { homePage } from '../content/homePage.js';
import { kNews, newsTimestamp } from '../content/news.js';
import { newsArt } from '../content/newsArt.js';
import type { PageDef } from '../content/blocks.js';
import { contentPages } from '../content/pages.js';
import { wikiMedia, wikiPages } from '../content/wiki/index.js';

/**
 * "page": the "home" content page and the home record; "record": only the home record (the
 * page draws its built-in home); "none": neither (the page builds its home from the news).
 */
export type HomeMode = 'page' | 'record' | 'none';
export const kHomeModes: readonly HomeMode[] = ['page', 'record', 'none'];

// Pictures of content pages' image blocks ("/launcher/v2/ui/media/NAME"), by the scene they show.
const kMedia: Record<string, string> = { 'moor-banner.png': 'lantern', 'frostfall-banner.png': 'frostfall' };

export interface NewsJson {
  id: number;
  title: string;
  body: string;
  timestamp: string;
  image_url?: string;
  author: string;
}

export class ContentStore {
  private readonly pages = new Map<string, PageDef>();
  private readonly pictures = new Map<string, Buffer>();

  constructor(readonly homeMode: HomeMode, start: number, private readonly clock: () => number) {
    for (const p of contentPages(start)) this.pages.set(p.slug, p);
    for (const p of wikiPages(start)) this.pages.set(p.slug, p);
    if (homeMode === 'page') this.pages.set('home', homePage(start));
  }

  get servesHomeRecord(): boolean {
    return this.homeMode !== 'none';
  }

  page(slug: string): PageDef | null {
    return this.pages.get(slug) ?? null;
  }

  /** The news, newest first; pictures are addressed under `base`. */
  news(base: string): NewsJson[] {
    const now = this.clock();
    return kNews.map((n) => ({
      id: n.id,
      title: n.title,
      body: n.body,
      timestamp: newsTimestamp(now, n.daysAgo),
      ...(n.art ? { image_url: this.newsPicture(base, n.art) } : {}),
      author: n.author,
    }));
  }

  /** The featured item: the newest story. */
  featured(base: string): { id: number; title: string; image_url: string | null } {
    const top = kNews[0];
    return { id: top.id, title: top.title, image_url: top.art ? this.newsPicture(base, top.art) : null };
  }

  newsPicture(base: string, art: string): string {
    return `${base}/launcher/news-art/${art}.png`;
  }

  /** A news picture by its scene's name. */
  art(name: string): Buffer | null {
    return newsArt(name, this.pictures);
  }

  /** A content page's media picture by file name. */
  media(name: string): Buffer | null {
    const scene = Object.prototype.hasOwnProperty.call(kMedia, name) ? kMedia[name] : undefined;
    return scene ? this.art(scene) : wikiMedia(name, this.pictures);
  }
}
