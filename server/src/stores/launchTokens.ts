// One-time launch tokens: the launcher asks for one to start the game, and the game server
// redeems it once for the character it stands for. Kept in memory only: a restart of the
// server voids them, as the five-minute lifetime would soon do anyway.
import { newToken } from '../secrets.js';

export const kLaunchTokenMs = 5 * 60 * 1000;

export interface LaunchGrant {
  accountId: number;
  characterId: number;
  displayName: string;
  expires: number;
}

export class LaunchTokens {
  private grants = new Map<string, LaunchGrant>();

  constructor(private readonly clock: () => number) {}

  issue(grant: Omit<LaunchGrant, 'expires'>): string {
    const token = newToken(24);
    const now = this.clock();
    for (const [t, v] of this.grants) if (v.expires <= now) this.grants.delete(t);
    this.grants.set(token, { ...grant, expires: now + kLaunchTokenMs });
    return token;
  }

  /** The grant of a token that is still valid, or null; either way the token is spent. */
  redeem(token: string): LaunchGrant | null {
    const grant = this.grants.get(token);
    this.grants.delete(token);
    return grant && grant.expires > this.clock() ? grant : null;
  }
}
