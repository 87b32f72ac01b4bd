// Passwords, tokens and one-use codes. Only hashes are stored: passwords with scrypt,
// random tokens and codes (already high in entropy) with SHA-256.
import { createHash, randomBytes, scrypt, timingSafeEqual } from 'node:crypto';
import type { PasswordHash } from './stores/dataFile.js';

const kScrypt = { N: 16384, r: 8, p: 1 };
const kKeyLength = 32;

function scryptAsync(password: string, salt: Buffer, params: { N: number; r: number; p: number }): Promise<Buffer> {
  return new Promise((resolve, reject) =>
    scrypt(password.normalize('NFC'), salt, kKeyLength, { ...params, maxmem: 64 * 1024 * 1024 }, (err, key) =>
      err ? reject(err) : resolve(key),
    ),
  );
}

export async function hashPassword(password: string): Promise<PasswordHash> {
  const salt = randomBytes(16);
  const hash = await scryptAsync(password, salt, kScrypt);
  return { salt: salt.toString('base64'), hash: hash.toString('base64'), ...kScrypt };
}

export async function checkPassword(password: string, stored: PasswordHash | null): Promise<boolean> {
  if (!stored) return false;
  const expected = Buffer.from(stored.hash, 'base64');
  const actual = await scryptAsync(password, Buffer.from(stored.salt, 'base64'), stored);
  return actual.length === expected.length && timingSafeEqual(actual, expected);
}

export function sha256(text: string): string {
  return createHash('sha256').update(text).digest('hex');
}

export function newToken(bytes = 32): string {
  return randomBytes(bytes).toString('base64url');
}

// Codes a person types: no 0/O or 1/I/L to misread. Grouped "xxxx-xxxx-xxxx" (60 bits).
const kCodeAlphabet = '23456789ABCDEFGHJKMNPQRSTUVWXYZ';

export function newCode(groups = 3, groupLength = 4): string {
  const parts: string[] = [];
  for (let g = 0; g < groups; g++) {
    let part = '';
    for (const byte of randomBytes(groupLength)) part += kCodeAlphabet[byte % kCodeAlphabet.length];
    parts.push(part);
  }
  return parts.join('-');
}

// What a typed code is compared as: letter case, spaces and hyphens do not matter.
export function normaliseCode(code: string): string {
  return code.toUpperCase().replace(/[\s-]/g, '');
}

export function codeHash(code: string): string {
  return sha256(normaliseCode(code));
}
