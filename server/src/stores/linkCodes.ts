// Short codes that link a game account to the signed-in web account. An account holds at
// most one: asking again replaces the old code. Kept in memory only.
import { newCode } from '../secrets.js';

export const kLinkCodeMs = 10 * 60 * 1000;

export class LinkCodes {
  private codes = new Map<string, { accountId: number; expires: number }>();

  constructor(private readonly clock: () => number) {}

  issue(accountId: number): string {
    const now = this.clock();
    for (const [c, v] of this.codes) if (v.expires <= now || v.accountId === accountId) this.codes.delete(c);
    const code = newCode(1, 6);
    this.codes.set(code, { accountId, expires: now + kLinkCodeMs });
    return code;
  }
}
