// Time-based one-time passwords (RFC 6238 over RFC 4226 HOTP) and the base32 text
// that authenticator apps exchange secrets in (RFC 4648, no padding).
import { createHmac, randomBytes } from 'node:crypto';

const kAlphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ234567';

export function base32Encode(bytes: Buffer): string {
  let out = '';
  let bits = 0;
  let value = 0;
  for (const byte of bytes) {
    value = (value << 8) | byte;
    bits += 8;
    while (bits >= 5) {
      out += kAlphabet[(value >>> (bits - 5)) & 31];
      bits -= 5;
    }
  }
  if (bits > 0) out += kAlphabet[(value << (5 - bits)) & 31];
  return out;
}

// Lenient like the apps: ignores spaces, hyphens, padding and letter case.
export function base32Decode(text: string): Buffer {
  const clean = text.toUpperCase().replace(/[\s=-]/g, '');
  const out: number[] = [];
  let bits = 0;
  let value = 0;
  for (const ch of clean) {
    const index = kAlphabet.indexOf(ch);
    if (index < 0) throw new Error(`not a base32 character: ${ch}`);
    value = ((value << 5) | index) & 0xffff;
    bits += 5;
    if (bits >= 8) {
      out.push((value >>> (bits - 8)) & 0xff);
      bits -= 8;
    }
  }
  return Buffer.from(out);
}

export interface TotpOptions {
  digits?: number;
  stepSeconds?: number;
  algorithm?: 'sha1' | 'sha256' | 'sha512';
}

export function hotp(secret: Buffer, counter: bigint, digits = 6, algorithm: TotpOptions['algorithm'] = 'sha1'): string {
  const message = Buffer.alloc(8);
  message.writeBigUInt64BE(counter);
  const mac = createHmac(algorithm ?? 'sha1', secret).update(message).digest();
  const offset = mac[mac.length - 1] & 0x0f;
  const binary = mac.readUInt32BE(offset) & 0x7fffffff;
  return String(binary % 10 ** digits).padStart(digits, '0');
}

export function timeStep(unixSeconds: number, stepSeconds = 30): bigint {
  return BigInt(Math.floor(unixSeconds / stepSeconds));
}

export function totp(secret: Buffer, unixSeconds: number, options: TotpOptions = {}): string {
  return hotp(secret, timeStep(unixSeconds, options.stepSeconds), options.digits ?? 6, options.algorithm);
}

// Accepts the code of the current step and of one step either side (clock drift), but never
// a step at or before `lastUsedStep`, so a code cannot be replayed. Answers the matched step.
export function verifyTotp(secret: Buffer, code: string, unixSeconds: number, lastUsedStep = -1n): bigint | null {
  if (!/^\d{6}$/.test(code)) return null;
  const now = timeStep(unixSeconds);
  for (const step of [now - 1n, now, now + 1n]) {
    if (step <= lastUsedStep) continue;
    if (hotp(secret, step) === code) return step;
  }
  return null;
}

export function newSecret(): string {
  return base32Encode(randomBytes(20));
}

export function otpauthUri(issuer: string, accountName: string, secret: string): string {
  const label = encodeURIComponent(`${issuer}:${accountName}`);
  const query = new URLSearchParams({ secret, issuer, algorithm: 'SHA1', digits: '6', period: '30' });
  return `otpauth://totp/${label}?${query.toString()}`;
}
