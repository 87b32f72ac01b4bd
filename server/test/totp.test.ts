import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { base32Decode, base32Encode, totp, verifyTotp } from '../src/totp.js';

describe('TOTP', () => {
  // The test vectors of RFC 6238, appendix B (8 digits, 30-second steps).
  const seeds = {
    sha1: Buffer.from('12345678901234567890'),
    sha256: Buffer.from('12345678901234567890123456789012'),
    sha512: Buffer.from('1234567890123456789012345678901234567890123456789012345678901234'),
  };
  const vectors: [number, string, string, string][] = [
    [59, '94287082', '46119246', '90693936'],
    [1111111109, '07081804', '68084774', '25091201'],
    [1111111111, '14050471', '67062674', '99943326'],
    [1234567890, '89005924', '91819424', '93441116'],
    [2000000000, '69279037', '90698825', '38618901'],
    [20000000000, '65353130', '77737706', '47863826'],
  ];
  for (const [time, sha1, sha256, sha512] of vectors) {
    it(`matches the RFC vectors at T=${time}`, () => {
      assert.equal(totp(seeds.sha1, time, { digits: 8, algorithm: 'sha1' }), sha1);
      assert.equal(totp(seeds.sha256, time, { digits: 8, algorithm: 'sha256' }), sha256);
      assert.equal(totp(seeds.sha512, time, { digits: 8, algorithm: 'sha512' }), sha512);
    });
  }

  it('base32 follows RFC 4648 and reads what the apps show', () => {
    const cases: [string, string][] = [
      ['', ''],
      ['f', 'MY'],
      ['fo', 'MZXQ'],
      ['foo', 'MZXW6'],
      ['foob', 'MZXW6YQ'],
      ['fooba', 'MZXW6YTB'],
      ['foobar', 'MZXW6YTBOI'],
    ];
    for (const [plain, encoded] of cases) {
      assert.equal(base32Encode(Buffer.from(plain)), encoded);
      assert.equal(base32Decode(encoded).toString(), plain);
    }
    assert.equal(base32Decode('mzxw 6ytb-oi======').toString(), 'foobar');
    assert.throws(() => base32Decode('MZ1'));
  });

  describe('verify', () => {
    const secret = seeds.sha1;
    const now = 1_800_000_000;
    const step = BigInt(Math.floor(now / 30));
    const cases: { name: string; code: string; last?: bigint; want: bigint | null }[] = [
      { name: 'current step', code: totp(secret, now), want: step },
      { name: 'previous step (clock drift)', code: totp(secret, now - 30), want: step - 1n },
      { name: 'next step', code: totp(secret, now + 30), want: step + 1n },
      { name: 'two steps old', code: totp(secret, now - 60), want: null },
      { name: 'replayed code', code: totp(secret, now), last: step, want: null },
      { name: 'not six digits', code: totp(secret, now).slice(0, 5), want: null },
      { name: 'letters', code: 'abcdef', want: null },
    ];
    for (const c of cases) {
      it(c.name, () => assert.equal(verifyTotp(secret, c.code, now, c.last ?? -1n), c.want));
    }
  });
});
