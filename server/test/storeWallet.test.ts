import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, it } from 'node:test';
import { HttpError } from '../src/http.js';
import { newAccount } from '../src/stores/accounts.js';
import { Store } from '../src/stores/dataFile.js';
import { Wallet, kDonatorRanks, rankFor } from '../src/stores/wallet.js';

describe('wallet', () => {
  let dir: string;
  let store: Store;
  let wallet: Wallet;
  let accountId: number;
  let characterId: number;
  beforeEach(() => {
    dir = mkdtempSync(join(tmpdir(), 'vexmoor-wallet-'));
    store = Store.open(dir);
    const a = store.change((d) => newAccount(d, { type: 'vexmoor', username: 'Brannoc', tokens: 1_000, paid_tokens: 600 }));
    accountId = a.id;
    characterId = a.characters[0].account_id;
    wallet = new Wallet(store, () => Date.parse('2026-12-14T12:00:00Z'));
  });
  afterEach(() => rmSync(dir, { recursive: true, force: true }));

  it('spends free tokens before bought ones and records the delivery to the character', () => {
    const cases: [number, number, number][] = [
      // spend, tokens after, paid after
      [300, 700, 600],
      [500, 200, 200],
      [200, 0, 0],
    ];
    for (const [spend, tokens, paid] of cases) {
      store.change((d) => wallet.spend(d, accountId, characterId, spend, { item: 'Lantern', product_id: 'lantern', quantity: 1 }));
      assert.deepEqual(wallet.balance(accountId), { tokens, paid_tokens: paid }, `after ${spend}`);
    }
    assert.equal(store.data.purchases.length, 3);
    assert.equal(store.data.purchases[0].character_account_id, characterId);
    assert.equal(wallet.sold('lantern', accountId), 3);
    assert.equal(Store.open(dir).data.accounts[0].tokens, 0, 'saved');
  });

  it('refuses a short balance with a 409 carrying the balance, and changes nothing', () => {
    let thrown: unknown;
    try {
      store.change((d) => wallet.spend(d, accountId, characterId, 1_001, { item: 'Crown' }));
    } catch (e) {
      thrown = e;
    }
    assert.ok(thrown instanceof HttpError);
    assert.equal(thrown.status, 409);
    assert.deepEqual(thrown.extra, { tokens: 1_000, paid_tokens: 600 });
    assert.equal(store.data.purchases.length, 0);
  });

  it('credits bought and free tokens', () => {
    assert.deepEqual(wallet.credit(accountId, 500, { paid: true }), { tokens: 1_500, paid_tokens: 1_100 });
    assert.deepEqual(wallet.credit(accountId, 50, { paid: false }), { tokens: 1_550, paid_tokens: 1_100 });
    assert.throws(() => wallet.credit(accountId, -5, { paid: false }), HttpError);
  });

  it('moves a character through the ranks as its donated total grows', () => {
    assert.equal(rankFor(0), null);
    assert.deepEqual(wallet.donate(characterId, 999), { donated_cents: 999, rank: { name: 'Friend of the Moor', colour: '#c8b89a' } });
    assert.equal(wallet.donate(characterId, 1).rank?.name, 'Lanternbearer');
    assert.equal(wallet.donatedCents(characterId), 1_000);
    assert.equal(rankFor(kDonatorRanks.at(-1)!.min_cents + 1)?.name, 'Hollow Sovereign');
  });
});
