import assert from 'node:assert/strict';
import { inflateSync } from 'node:zlib';
import { after, before, describe, it } from 'node:test';
import { kMarketItems } from '../src/stores/tradingPostItems.js';
import { type Running, runServer } from './helpers.js';

// Width, height and RGBA bytes of one of our own unfiltered PNGs.
function readPng(png: Buffer): { width: number; height: number; rgba: Buffer } {
  assert.equal(png.subarray(1, 4).toString('latin1'), 'PNG');
  const width = png.readUInt32BE(16);
  const height = png.readUInt32BE(20);
  const idat = png.indexOf('IDAT');
  const raw = inflateSync(png.subarray(idat + 4, idat + 4 + png.readUInt32BE(idat - 4)));
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; y++) raw.copy(rgba, y * width * 4, y * (width * 4 + 1) + 1, (y + 1) * (width * 4 + 1));
  return { width, height, rgba };
}

describe('Trading Post', () => {
  let s: Running;
  before(async () => {
    s = await runServer();
  });
  after(() => s.stop());

  const offers = async (query = 'kind=all') => {
    const r = await s.call('GET', `/launcher/trading-post/offers?${query}`);
    assert.equal(r.status, 200, r.text);
    return r.json.offers as any[];
  };
  const recent = async () => (await s.call('GET', '/launcher/trading-post/recent')).json.trades as any[];

  it('opens with at least 40 offers and 40 trades of the demo items, newest first', async () => {
    const all = await offers();
    const trades = await recent();
    assert.ok(all.length >= 40, `${all.length} offers`);
    assert.ok(trades.length >= 40, `${trades.length} trades`);
    const names = new Set(kMarketItems.map((i) => i.name));
    for (const o of all) {
      assert.ok(names.has(o.item), o.item);
      assert.deepEqual(Object.keys(o).sort(), ['item', 'kind', 'listed_at', 'obj', 'price', 'quantity', 'seller', 'seller_online'].sort());
      assert.ok(['buy', 'sell'].includes(o.kind) && o.quantity > 0 && o.price > 0 && o.listed_at <= s.clock.now);
    }
    assert.ok(new Set(all.map((o) => o.item)).size >= 10, 'offers spread across the items');
    assert.deepEqual(all.map((o) => o.listed_at), [...all.map((o) => o.listed_at)].sort((a, b) => b - a));
    assert.deepEqual(trades.map((t) => t.traded_at), [...trades.map((t) => t.traded_at)].sort((a, b) => b - a));
    for (const t of trades) assert.ok(t.seller !== t.buyer && ['buy', 'sell'].includes(t.side), JSON.stringify(t));
    // The same answers under /api/, where the page in a browser asks.
    assert.equal((await s.call('GET', '/api/launcher/trading-post/recent')).json.trades.length, trades.length);
  });

  it('searches by item name, trimmed and in any case, and by kind', async () => {
    const daggers = await offers('kind=all&q=%20DAGGER%20');
    assert.ok(daggers.length > 0);
    assert.ok(daggers.every((o) => o.item.toLowerCase().includes('dagger')));
    assert.equal(daggers.length, (await offers()).filter((o) => o.item.includes('dagger')).length);
    assert.deepEqual(await offers('kind=all&q=no%20such%20thing'), []);
    const buying = await offers('kind=buy');
    assert.ok(buying.length > 0 && buying.every((o) => o.kind === 'buy'));
    assert.ok((await offers('q=rune')).length > 0, 'the kind defaults to all');
  });

  it('refuses a kind it does not know and an overlong search', async () => {
    for (const [query, error] of [
      ['kind=swap', 'The kind of offer must be all, buy or sell.'],
      [`kind=all&q=${'a'.repeat(61)}`, 'Search for at most 60 characters.'],
    ]) {
      const r = await s.call('GET', `/launcher/trading-post/offers?${query}`);
      assert.equal(r.status, 400);
      assert.equal(r.json.error, error);
    }
  });

  it('makes new trades as time passes, filling open offers', async () => {
    const before = await recent();
    const quantities = new Map((await offers()).map((o) => [`${o.item}/${o.seller}/${o.listed_at}`, o.quantity]));
    s.clock.now += 3 * 60_000;
    const after = await recent();
    const fresh = after.filter((t) => t.traded_at > before[0].traded_at);
    assert.ok(fresh.length >= 3, `${fresh.length} new trades in three minutes`);
    assert.ok(fresh.every((t) => t.traded_at <= s.clock.now));
    assert.deepEqual(after.slice(fresh.length, fresh.length + 5), before.slice(0, 5));
    const now = await offers();
    const changed = now.filter((o) => quantities.get(`${o.item}/${o.seller}/${o.listed_at}`) !== o.quantity);
    assert.ok(changed.length > 0, 'some offers were (partly) filled or replaced');
    assert.ok(now.length >= 40, 'filled offers are replaced');
  });

  it('catches up a long rest with an hour of trades at most', async () => {
    s.clock.now += 30 * 24 * 60 * 60_000;
    const trades = await recent();
    assert.ok(trades[0].traded_at > s.clock.now - 60_000 && trades[trades.length - 1].traded_at >= s.clock.now - 60 * 60_000);
  });
});

describe('the demo wiki', () => {
  let s: Running;
  before(async () => {
    s = await runServer();
  });
  after(() => s.stop());

  it('is named in the UI configuration', async () => {
    assert.equal((await s.call('GET', '/launcher/v2/ui')).json.wiki_url, `${s.base}/wiki`);
  });

  it('draws a 24 by 22 picture for each item name with underscores for spaces', async () => {
    for (const item of kMarketItems.filter((i) => i.wiki)) {
      const r = await fetch(`${s.base}/wiki/images/${encodeURIComponent(item.name.replace(/ /g, '_'))}.png`);
      assert.equal(r.status, 200, item.name);
      assert.equal(r.headers.get('content-type'), 'image/png');
      const { width, height, rgba } = readPng(Buffer.from(await r.arrayBuffer()));
      assert.deepEqual([width, height], [24, 22]);
      let opaque = 0;
      for (let i = 3; i < rgba.length; i += 4) if (rgba[i] === 255) opaque++;
      assert.ok(opaque > 40 && opaque < 24 * 22, `${item.name}: ${opaque} pixels drawn`);
    }
  });

  it('has no picture of unknown items, of items it leaves out, nor under /api/', async () => {
    for (const path of ['/wiki/images/Moon_cheese.png', '/wiki/images/Emberforged_dagger.png', '/wiki/images/%E0%A4%A.png', '/api/wiki/images/Hex_rune.png']) {
      assert.equal((await s.call('GET', path)).status, 404, path);
    }
  });
});
