import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { type Running, runServer } from './helpers.js';

type Block = { id: string; type: string; [k: string]: any };
type Page = { slug: string; title: string; published_at?: string; content: { schema: number; rows: { columns: { blocks: Block[] }[] }[] } };

const kWikiSlug = /^wiki(-[a-z0-9_-]+)?$/;
const kInfoboxTitles = ['in short', 'at a glance', 'infobox'];

const topBlocks = (page: Page) => page.content.rows.flatMap((r) => r.columns.flatMap((c) => c.blocks));
const everyBlock = (page: Page) => topBlocks(page).flatMap((b) => [b, ...((b.blocks as Block[] | undefined) ?? [])]);
const isNavBox = (b: Block) => b.type === 'panel' && b.blocks.some((x: Block) => x.type === 'button') && b.blocks.every((x: Block) => x.type === 'button' || x.type === 'image');
const wikiTargets = (b: Block): string[] => {
  const found = [...String(b.text ?? '').matchAll(/\]\(page:([a-z0-9_-]+)\)/g)].map((m) => m[1]);
  if (b.target?.type === 'page') found.push(b.target.value);
  return found.filter((slug) => kWikiSlug.test(slug));
};

describe('the demo wiki', () => {
  let s: Running;
  const pages = new Map<string, Page>();
  before(async () => {
    s = await runServer();
    const main = await s.call('GET', '/launcher/v2/pages/wiki');
    assert.equal(main.status, 200);
    pages.set('wiki', main.json);
    for (const slug of articles()) {
      const r = await s.call('GET', `/api/launcher/v2/pages/${slug}`);
      assert.equal(r.status, 200, slug);
      pages.set(slug, r.json);
    }
  });
  after(() => s.stop());

  /** The articles the main page's navigation boxes list, as the page reads its groups. */
  function articles(): string[] {
    const main = pages.get('wiki')!;
    return [...new Set(topBlocks(main).filter(isNavBox).flatMap((b) => b.blocks.filter((x: Block) => x.type === 'button').flatMap(wikiTargets)))].filter((slug) => slug !== 'wiki');
  }

  it('lists at least eight articles in four or more navigation boxes, each with a picture for its card', () => {
    const boxes = topBlocks(pages.get('wiki')!).filter(isNavBox);
    assert.ok(boxes.length >= 4, `${boxes.length} boxes`);
    assert.ok(articles().length >= 8, articles().join(', '));
    assert.match(topBlocks(pages.get('wiki')!)[0].text, /^Welcome/);
    assert.ok(boxes.filter((b) => b.blocks.some((x: Block) => x.type === 'image')).length >= 3);
  });

  it('gives every article an infobox of label and value lines, three sections or more, and a publishing date', () => {
    for (const slug of articles()) {
      const page = pages.get(slug)!;
      const blocks = topBlocks(page);
      assert.equal(blocks[0].type, 'heading', slug);
      const infobox = blocks.find((b) => b.type === 'panel' && kInfoboxTitles.includes(b.title.trim().toLowerCase()));
      assert.ok(infobox, `${slug} has no infobox`);
      const lines = infobox.blocks.filter((b: Block) => b.type === 'text').flatMap((b: Block) => b.text.split('\n'));
      assert.ok(lines.filter((l: string) => /^[^:]{2,24}: ./.test(l)).length >= 3, slug);
      assert.equal(infobox.blocks[0].type, 'image', slug);
      const sections = blocks.slice(1).filter((b) => (b.type === 'heading' || (b.type === 'panel' && b.title !== '' && b !== infobox)) && !isNavBox(b));
      assert.ok(sections.length >= 3, `${slug}: ${sections.length} sections`);
      assert.match(page.published_at ?? '', /^\d{4}-\d{2}-\d{2}[ T]\d{2}:\d{2}(:\d{2})?Z?$/, slug);
      const ids = everyBlock(page).map((b) => b.id);
      assert.equal(new Set(ids).size, ids.length, `${slug}: ids repeat`);
    }
  });

  it('links only to wiki pages it has, and has the skills page\'s training section', () => {
    for (const page of pages.values()) {
      for (const b of everyBlock(page)) for (const slug of wikiTargets(b)) assert.ok(pages.has(slug), `${page.slug} links to ${slug}`);
    }
    assert.ok(topBlocks(pages.get('wiki-skills')!).some((b) => b.type === 'heading' && b.id === 'training'));
  });

  it('draws every picture its pages show', async () => {
    const pictures = new Set<string>();
    for (const page of pages.values()) {
      for (const b of everyBlock(page).filter((x) => x.type === 'image')) {
        pictures.add(b.source.kind === 'sprite' ? `/launcher/v2/sprite/${b.source.value}.png` : `/launcher/v2/ui/media/${b.source.value}`);
      }
    }
    assert.ok(pictures.size >= 10, `${pictures.size} pictures`);
    for (const path of pictures) {
      const res = await fetch(s.base + path);
      const bytes = Buffer.from(await res.arrayBuffer());
      assert.equal(res.status, 200, path);
      assert.equal(bytes.subarray(1, 4).toString(), 'PNG', path);
    }
    assert.equal((await s.call('GET', '/launcher/v2/ui/media/wiki-nowhere.png')).status, 404);
  });
});
