import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, it } from 'node:test';
import { DataFileError, Store } from '../src/stores/dataFile.js';

describe('data store', () => {
  let dir: string;
  beforeEach(() => (dir = mkdtempSync(join(tmpdir(), 'vexmoor-store-'))));
  afterEach(() => rmSync(dir, { recursive: true, force: true }));

  it('seeds a new file once and reads back what was saved', () => {
    let seeded = 0;
    const a = Store.open(dir, (d) => {
      seeded++;
      d.next_account_id = 42;
    });
    a.change((d) => d.purchases.push({ id: 'p1', account_id: 1, character_account_id: null, item: 'Rimewood bow', tokens: 300, at: 'now' }));
    const b = Store.open(dir, () => seeded++);
    assert.equal(seeded, 1);
    assert.equal(b.data.next_account_id, 42);
    assert.equal(b.data.purchases[0].item, 'Rimewood bow');
    assert.deepEqual(readdirSync(dir), ['vexmoor-data.json'], 'no temporary files left');
  });

  const bad: [string, string][] = [
    ['torn JSON', '{"format":1,"accounts":[{"id":'],
    ['another format', '{"format":2,"accounts":[]}'],
    ['not an object', '[]'],
  ];
  for (const [name, text] of bad) {
    it(`refuses ${name} and leaves the file as it was`, () => {
      writeFileSync(join(dir, 'vexmoor-data.json'), text);
      assert.throws(() => Store.open(dir), DataFileError);
      assert.equal(readFileSync(join(dir, 'vexmoor-data.json'), 'utf8'), text);
    });
  }

  it('a failed save undoes the change in memory and keeps the old file', () => {
    const store = Store.open(dir);
    store.change((d) => (d.next_account_id = 5));
    const before = readFileSync(store.file, 'utf8');
    // Make the rename fail: the file's name now belongs to a folder.
    rmSync(store.file);
    mkdirSync(store.file);
    assert.throws(() => store.change((d) => (d.next_account_id = 6)));
    assert.equal(store.data.next_account_id, 5);
    assert.deepEqual(readdirSync(dir), ['vexmoor-data.json'], 'the temporary file is removed');
    rmSync(store.file, { recursive: true });
    writeFileSync(store.file, before);
    assert.equal(Store.open(dir).data.next_account_id, 5);
  });
});
