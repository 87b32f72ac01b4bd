// The pieces wiki pages are written with: an article is one column of blocks, opened
// by its title heading and a muted lead, with an infobox, sections and a "See also" box.
import { type BlockDef, type PageDef, button, heading, page, panel, row, text } from '../blocks.js';

export interface WikiPageDef extends PageDef {
  /** When the page was last published: an ISO date and time, as staff tools write it. */
  published_at: string;
}

export const wikiLink = (id: string, label: string, slug: string): BlockDef => button(id, label, { type: 'page', value: slug }, { style: 'stone' });

/** A game sprite, enlarged with hard pixels. */
export const sprite = (id: string, spriteId: string, alt: string, height = 96, scale = 4): BlockDef => ({
  id,
  type: 'image',
  source: { kind: 'sprite', value: spriteId },
  alt,
  height,
  scale,
});

/** One of the server's pictures under "/launcher/v2/ui/media/". */
export const media = (id: string, name: string, alt: string, height = 160): BlockDef => ({ id, type: 'image', source: { kind: 'media', value: name }, alt, height });

/** The infobox: a picture over rows of "Label: value" lines. */
export const infobox = (picture: BlockDef, lines: readonly string[], title = 'In short'): BlockDef => panel('infobox', title, [picture, text('facts', lines.join('\n'))]);

export interface Article {
  lead: string;
  infobox: BlockDef;
  body: BlockDef[];
  seeAlso: readonly (readonly [label: string, slug: string])[];
}

export function article(slug: string, title: string, publishedAt: string, parts: Article): WikiPageDef {
  const seeAlso = panel(
    'see-also',
    'See also',
    parts.seeAlso.map(([label, target], i) => wikiLink(`see-${i}`, label, target)),
  );
  return {
    ...page(slug, title, [row('article', [1], [heading('title', title, { size: 'large' }), text('lead', parts.lead, { color: 'muted' }), parts.infobox, ...parts.body, seeAlso])]),
    published_at: publishedAt,
  };
}

export { heading, panel, text };
