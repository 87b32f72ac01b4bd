import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { parseArgs } from '../src/args.js';
import { type Running, runServer } from './helpers.js';

const kBlockTypes = [
  'panel', 'heading', 'text', 'image', 'button', 'products', 'tokenpacks', 'news', 'countdown', 'status',
  'tradingpost', 'model', 'spacer', 'divider', 'home_event', 'home_featured', 'home_play', 'home_character', 'home_news',
];

type Block = { id: string; type: string; blocks?: Block[]; [k: string]: unknown };
type Page = { slug: string; title: string; content: { schema: number; rows: { widths: number[]; columns: { blocks: Block[] }[] }[] } };

function blocksOf(page: Page): Block[] {
  const all: Block[] = [];
  const walk = (blocks: Block[]) => {
    for (const b of blocks) {
      all.push(b);
      if (b.blocks) walk(b.blocks);
    }
  };
  for (const row of page.content.rows) for (const column of row.columns) walk(column.blocks);
  return all;
}

async function isPng(s: Running, address: string): Promise<boolean> {
  const res = await fetch(address.startsWith('http') ? address : s.base + address);
  const bytes = Buffer.from(await res.arrayBuffer());
  return res.status === 200 && res.headers.get('content-type') === 'image/png' && bytes.subarray(1, 4).toString() === 'PNG';
}

describe('content on a server with a home page', () => {
  let s: Running;
  before(async () => {
    s = await runServer();
  });
  after(() => s.stop());

  it('the home page uses every block type, each block with an id unique on the page', async () => {
    const r = await s.call('GET', '/launcher/v2/pages/home');
    assert.equal(r.status, 200);
    const page = r.json as Page;
    assert.equal(page.content.schema, 1);
    const blocks = blocksOf(page);
    assert.deepEqual([...new Set(blocks.map((b) => b.type))].sort(), [...kBlockTypes].sort());
    const ids = blocks.map((b) => b.id);
    assert.equal(new Set(ids).size, ids.length, 'ids repeat');
    for (const row of page.content.rows) assert.equal(row.widths.length, row.columns.length);
  });

  it('its countdown and the sale end ahead of the clock; the featured products are store products', async () => {
    const page = (await s.call('GET', '/launcher/v2/pages/home')).json as Page;
    const countdown = blocksOf(page).find((b) => b.type === 'countdown')!;
    assert.ok(Date.parse(countdown.until as string) > s.clock.now);

    const home = (await s.call('GET', '/launcher/v2/home')).json;
    assert.ok(Date.parse(home.sale.ends_at) > s.clock.now);
    assert.match(home.sale.link, /^launcher:\/\/store\//);
    assert.equal(home.event.news_id, home.news[0].id);
    assert.equal(home.featured_source, 'products');
    assert.ok(home.featured.length >= 3);
    for (const f of home.featured) assert.equal(typeof f.product.price_tokens, 'number', JSON.stringify(f));
    const store = (await s.call('GET', '/launcher/v2/store')).json;
    const ids = new Set(store.products.map((p: { id: string }) => p.id));
    for (const f of home.featured) assert.ok(ids.has(f.product.id), f.product.id);
  });

  it('serves at least six news items, newest first, with pictures that load', async () => {
    const { news } = (await s.call('GET', '/launcher/news')).json;
    assert.ok(news.length >= 6);
    const times = news.map((n: { timestamp: string }) => Date.parse(n.timestamp));
    assert.deepEqual([...times].sort((a, b) => b - a), times);
    assert.ok(times.every((t: number) => t < s.clock.now));
    const pictures = news.filter((n: { image_url?: string }) => n.image_url).map((n: { image_url: string }) => n.image_url);
    assert.ok(pictures.length >= 6);
    for (const address of pictures) assert.ok(await isPng(s, address), address);
    const { featured } = (await s.call('GET', '/api/launcher/featured')).json;
    assert.deepEqual(featured, { id: news[0].id, title: news[0].title, image_url: news[0].image_url });
  });

  it('has other pages by slug, and a 404 with a sentence for any other', async () => {
    for (const slug of ['getting-started', 'frostfall', 'rules', 'support']) {
      const r = await s.call('GET', `/api/launcher/v2/pages/${slug}`);
      assert.equal(r.status, 200, slug);
      assert.equal(r.json.slug, slug);
      assert.notEqual(r.json.title, '');
    }
    for (const path of ['/launcher/v2/pages/nowhere', '/launcher/v2/pages/%E0%A4%A', '/launcher/v2/pages/..%2Fhome']) {
      const r = await s.call('GET', path);
      assert.ok(r.status === 404 || r.status === 400, `${path}: ${r.status}`);
      assert.equal(typeof r.json.error, 'string');
    }
  });

  it('draws the pictures its pages and the Trading Post activity name', async () => {
    for (const path of ['/launcher/v2/ui/media/moor-banner.png', '/launcher/v2/ui/media/frostfall-banner.png', '/launcher/v2/sprite/1118.png', '/launcher/v2/sprite/1119.png', '/launcher/v2/sprite/3120.png']) {
      assert.ok(await isPng(s, path), path);
    }
    assert.equal((await s.call('GET', '/launcher/v2/ui/media/nothing.png')).status, 404);
    assert.equal((await s.call('GET', '/launcher/news-art/nothing.png')).status, 404);
  });
});

describe('how much of the home a server serves', () => {
  const cases: { mode: 'record' | 'none'; homeRecord: number }[] = [
    { mode: 'record', homeRecord: 200 },
    { mode: 'none', homeRecord: 404 },
  ];
  for (const c of cases) {
    it(`--home ${c.mode}: no home page, home record ${c.homeRecord}, news and the featured item still served`, async () => {
      const s = await runServer({ homeContent: c.mode });
      try {
        assert.equal((await s.call('GET', '/launcher/v2/pages/home')).status, 404);
        assert.equal((await s.call('GET', '/launcher/v2/home')).status, c.homeRecord);
        assert.equal((await s.call('GET', '/launcher/v2/pages/rules')).status, 200);
        assert.ok((await s.call('GET', '/launcher/news')).json.news.length >= 6);
        assert.equal(typeof (await s.call('GET', '/launcher/featured')).json.featured.title, 'string');
      } finally {
        await s.stop();
      }
    });
  }

  it('is chosen with --home', () => {
    assert.equal(parseArgs([]).home, 'page');
    assert.equal(parseArgs(['--home', 'none']).home, 'none');
    assert.equal(parseArgs(['--home=record']).home, 'record');
    assert.throws(() => parseArgs(['--home', 'all']), /--home needs page, record or none/);
  });
});
