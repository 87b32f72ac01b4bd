// The personal shop against the real server: face-down cards that tell nothing, reveals,
// buying with tokens for a character, one re-roll per shop and a new shop after expiry.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { type Running, runServer, signIn } from './helpers.js';

describe('my shop', () => {
  let s: Running;
  let token: string;
  let wrenna: number;
  before(async () => {
    s = await runServer({ myShopHours: 72 });
    token = await signIn(s);
    wrenna = (await s.call('GET', '/auth/profiles', undefined, token)).json.profiles[0].account_id;
  });
  after(() => s.stop());

  const shop = async (bearer = token) => (await s.call('GET', '/auth/v2/my-shop', undefined, bearer)).json;
  const reveal = (slot: unknown, bearer = token) => s.call('POST', '/auth/v2/my-shop/reveal', { slot }, bearer);
  const buy = (slot: number, bearer = token, account_id = wrenna) => s.call('POST', '/auth/v2/my-shop/buy', { slot, account_id }, bearer);
  const tokens = async (bearer = token) => (await s.call('GET', '/auth/v2/wallet', undefined, bearer)).json.tokens;
  const setTokens = (username: string, n: number) =>
    s.store.change((d) => {
      d.accounts.find((a) => a.username === username)!.tokens = n;
    });

  it('deals face-down cards that tell nothing of their offers, until a shop end', async () => {
    const first = await shop();
    assert.equal(first.enabled, true);
    assert.equal(Date.parse(first.ends_at), s.clock.now + 72 * 3600_000);
    assert.equal(first.cards.length, 4);
    assert.deepEqual(first.cards, [0, 1, 2, 3].map((slot) => ({ slot, revealed: false, bought: false })));
    assert.deepEqual((await shop()).cards, first.cards, 'the same shop on the next look');
    assert.equal((await s.call('GET', '/auth/v2/my-shop')).status, 401);
  });

  it('reveals each card once with its tier, discount and exactly one kind of offer', async () => {
    const kinds = new Set<string>();
    for (const slot of [0, 1, 2, 3]) {
      const { card } = (await reveal(slot)).json;
      assert.equal(card.slot, slot);
      assert.equal(card.revealed, true);
      const want = card.percent_off >= 50 ? 'rare' : card.percent_off >= 25 ? 'uncommon' : 'common';
      assert.equal(card.tier, want);
      assert.equal(card.price_tokens, Math.round((card.list_tokens * (100 - card.percent_off)) / 100));
      assert.ok(card.title.length > 0);
      const offers = ['product', 'item', 'bundle', 'cosmetic'].filter((k) => card[k] !== undefined);
      assert.equal(offers.length, 1, JSON.stringify(card));
      kinds.add(offers[0]);
      if (card.bundle) for (const i of card.bundle.items) assert.ok(i.count >= 1 && i.name && i.icon_url);
      assert.deepEqual((await reveal(slot)).json.card, card, 'a second reveal answers the same card');
    }
    assert.ok(kinds.size >= 1);
    for (const bad of [7, -1, '0', null]) assert.equal((await reveal(bad)).status, 400, String(bad));
  });

  it('sells a revealed card for tokens once, to the chosen character', async () => {
    const cards = (await shop()).cards as any[];
    const card = cards.find((c) => !c.product?.min_rank)!;
    const before = await tokens();
    const r = await buy(card.slot);
    assert.equal(r.status, 200, r.text);
    assert.equal(r.json.price_tokens, card.price_tokens);
    assert.equal(r.json.tokens, before - card.price_tokens);
    assert.equal(r.json.message, `${card.title} is on its way to Wrenna of Hollowmere.`);
    assert.equal(r.json.card.bought, true);
    assert.equal(await tokens(), before - card.price_tokens);
    assert.deepEqual(s.store.data.purchases.at(-1), { ...s.store.data.purchases.at(-1), item: `${card.title} (My Shop)`, character_account_id: wrenna });
    const again = await buy(card.slot);
    assert.deepEqual([again.status, again.json.error], [409, 'You already bought this offer.']);
  });

  it('refuses a short balance with the balance in the answer', async () => {
    const card = ((await shop()).cards as any[]).find((c) => !c.bought && !c.product?.min_rank)!;
    setTokens('Wrenna', 3);
    const r = await buy(card.slot);
    assert.equal(r.status, 409);
    assert.equal(r.json.tokens, 3);
    setTokens('Wrenna', 20_000);
  });

  it('re-rolls once per shop for tokens, keeping the end; the second re-roll is refused', async () => {
    const old = await shop();
    assert.deepEqual((await s.call('GET', '/auth/v2/my-shop/reroll', undefined, token)).json, { enabled: true, price_tokens: 250, used: false });
    const r = await s.call('POST', '/auth/v2/my-shop/reroll', {}, token);
    assert.equal(r.status, 200, r.text);
    assert.deepEqual(r.json, { tokens: 20_000 - 250, paid_tokens: r.json.paid_tokens, price_tokens: 250 });
    const fresh = await shop();
    assert.equal(fresh.ends_at, old.ends_at);
    assert.ok(fresh.cards.every((c: any) => !c.revealed && !c.bought));
    assert.equal((await s.call('GET', '/auth/v2/my-shop/reroll', undefined, token)).json.used, true);
    const second = await s.call('POST', '/auth/v2/my-shop/reroll', {}, token);
    assert.deepEqual([second.status, second.json.error, second.json.tokens], [409, 'You already re-rolled this shop. New offers bring a new re-roll.', undefined]);
  });

  it('refuses a re-roll the balance cannot pay, naming the price and the balance', async () => {
    const reg = await s.call('POST', '/auth/account/register', { username: 'Petra', password: 'moss-kettle-12' });
    setTokens('Petra', 120);
    const r = await s.call('POST', '/auth/v2/my-shop/reroll', {}, reg.json.session);
    assert.deepEqual([r.status, r.json.tokens, r.json.price_tokens], [409, 120, 250]);
    assert.equal((await s.call('GET', '/auth/v2/my-shop/reroll', undefined, reg.json.session)).json.used, false);
  });

  it('deals a new shop with a new re-roll once the old one expires', async () => {
    const old = await shop();
    s.clock.now = Date.parse(old.ends_at);
    const fresh = await shop();
    assert.equal(Date.parse(fresh.ends_at), s.clock.now + 72 * 3600_000);
    assert.ok(fresh.cards.every((c: any) => !c.revealed));
    assert.equal((await s.call('GET', '/auth/v2/my-shop/reroll', undefined, token)).json.used, false);
  });
});
