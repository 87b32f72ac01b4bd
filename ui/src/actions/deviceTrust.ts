import { readJson, type KeyStore } from "../host/storage";

export const kDeviceTrustKey = "vexmoor.deviceTrust";

interface StoredTrust {
  owner: number | string | null;
  token: string;
}

function stored(local: KeyStore): StoredTrust | null {
  const value = readJson(local, kDeviceTrustKey) as Partial<StoredTrust> | null;
  if (!value || typeof value !== "object" || typeof value.token !== "string" || value.token === "") return null;
  return { owner: value.owner ?? null, token: value.token };
}

export function storeDeviceTrust(local: KeyStore, owner: number | string, token: string): void {
  local.set(kDeviceTrustKey, JSON.stringify({ owner, token }));
}

export function forgetDeviceTrust(local: KeyStore): void {
  local.remove(kDeviceTrustKey);
}

/** Whatever token is stored, whoever owns it: the account form sends it as it is. */
export function anyDeviceTrust(local: KeyStore): string | null {
  return stored(local)?.token ?? null;
}

/** The stored token when it belongs to this account (or no account is known yet). */
export function deviceTrustFor(local: KeyStore, accountId: number | string | null | undefined): string | null {
  const trust = stored(local);
  if (!trust) return null;
  if (accountId === null || accountId === undefined) return trust.token;
  return String(trust.owner) === String(accountId) ? trust.token : null;
}
