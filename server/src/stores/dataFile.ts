// The server's lasting state: accounts, sessions and purchases in one JSON file.
// Every change is written to a temporary file, flushed, and renamed over the old one, so
// a crash leaves either the previous file or the new one, never a torn mix.
import { closeSync, fsyncSync, mkdirSync, openSync, readFileSync, renameSync, writeSync, rmSync } from 'node:fs';
import { dirname, join } from 'node:path';

export interface PasswordHash {
  salt: string; // base64
  hash: string; // base64
  N: number;
  r: number;
  p: number;
}

export interface Skills {
  attack: number;
  strength: number;
  defence: number;
  ranged: number;
  prayer: number;
  magic: number;
  hitpoints: number;
}

export interface Character {
  account_id: number;
  login_username: string;
  display_name: string;
  stats: {
    combat_level: number;
    total_level: number;
    class: string;
    playtime_minutes: number;
    skills: Skills;
  };
  donated_cents: number;
  rank: { name: string; colour: string } | null;
}

export interface TrustedDevice {
  hash: string; // sha256 of the token; the token itself is only ever shown to its owner
  label: string;
  expires: number; // ms since epoch
}

export interface TwoFactor {
  enabled: boolean;
  secret: string | null; // base32; needed in full to compute codes
  pending_secret: string | null;
  backup: string[]; // sha256 of each unused backup code
  last_step: string; // last accepted time step, decimal, so a code is never accepted twice
}

export interface Account {
  id: number;
  type: 'vexmoor' | 'discord';
  username: string;
  username_key: string;
  discord_id: string | null;
  avatar_url: string | null;
  password: PasswordHash | null;
  recovery: string[]; // sha256 of each unused recovery code
  created_at: string;
  admin: boolean;
  tokens: number;
  paid_tokens: number;
  creator_code: string | null;
  twofa: TwoFactor;
  devices: TrustedDevice[];
  characters: Character[];
}

export interface Session {
  hash: string; // sha256 of the bearer token
  account_id: number;
  created: number;
  expires: number;
}

export interface Purchase {
  id: string;
  account_id: number;
  character_account_id: number | null;
  item: string;
  tokens: number;
  at: string;
  product_id?: string; // store orders: what was bought and how many
  quantity?: number;
}

export interface Data {
  format: 1;
  next_account_id: number;
  next_character_id: number;
  accounts: Account[];
  sessions: Session[];
  purchases: Purchase[];
}

export function emptyData(): Data {
  return { format: 1, next_account_id: 1, next_character_id: 100001, accounts: [], sessions: [], purchases: [] };
}

export class DataFileError extends Error {}

export class Store {
  readonly file: string;
  data: Data;
  private writes = 0;

  private constructor(file: string, data: Data) {
    this.file = file;
    this.data = data;
  }

  // Opens the store in `folder`. A missing file starts empty (and `seed` fills it); a file
  // that cannot be read as our format is left untouched and refused, so nothing is lost.
  static open(folder: string, seed?: (data: Data) => void): Store {
    mkdirSync(folder, { recursive: true });
    const file = join(folder, 'vexmoor-data.json');
    let text: string | null = null;
    try {
      text = readFileSync(file, 'utf8');
    } catch (e) {
      if ((e as NodeJS.ErrnoException).code !== 'ENOENT') throw e;
    }
    if (text === null) {
      const store = new Store(file, emptyData());
      seed?.(store.data);
      store.save();
      return store;
    }
    let parsed: unknown;
    try {
      parsed = JSON.parse(text);
    } catch (e) {
      throw new DataFileError(`The data file ${file} is not valid JSON (${(e as Error).message}). Repair it or move it away; it was left unchanged.`);
    }
    const data = parsed as Data;
    if (!data || typeof data !== 'object' || data.format !== 1 || !Array.isArray(data.accounts)) {
      throw new DataFileError(`The data file ${file} is not a Vexmoor demo server data file. Repair it or move it away; it was left unchanged.`);
    }
    data.sessions ??= [];
    data.purchases ??= [];
    return new Store(file, data);
  }

  // Writes the whole state atomically: temporary file, flush, rename, flush the folder.
  save(): void {
    const tmp = `${this.file}.${process.pid}.${++this.writes}.tmp`;
    const fd = openSync(tmp, 'w', 0o600);
    try {
      writeSync(fd, JSON.stringify(this.data, null, 1));
      fsyncSync(fd);
    } catch (e) {
      closeSync(fd);
      rmSync(tmp, { force: true });
      throw e;
    }
    closeSync(fd);
    try {
      renameSync(tmp, this.file);
    } catch (e) {
      rmSync(tmp, { force: true });
      throw e;
    }
    try {
      const dir = openSync(dirname(this.file), 'r');
      try {
        fsyncSync(dir);
      } finally {
        closeSync(dir);
      }
    } catch {
      // Some file systems refuse to flush a folder; the rename itself is still atomic.
    }
  }

  // Runs a change and saves it; when the save fails the change is undone in memory, so the
  // answer never claims something the file does not hold.
  change<T>(fn: (data: Data) => T): T {
    const before = structuredClone(this.data);
    try {
      const result = fn(this.data);
      this.save();
      return result;
    } catch (e) {
      this.data = before;
      throw e;
    }
  }
}
