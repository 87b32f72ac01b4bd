// Server defaults for item renders: staff upload zip archives of frames, launchers fetch
// the newest one per item and kind when it is newer than the one they hold.
import { mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { unzipSync, zipSync } from 'fflate';
import { HttpError, badRequest } from '../http.js';

export const kRenderKinds = ['hero', 'icon', 'item', 'worn', 'use', 'base'];
const kMember = /^(info\.json|\d{2,3}\.png)$/;

export function checkObjId(text: string): string {
  if (!/^-?\d{1,19}$/.test(text)) throw badRequest('The item id must be a whole number.');
  const value = BigInt(text);
  if (value > 9223372036854775807n || value < -9223372036854775808n) throw badRequest('The item id is out of range.');
  return value.toString();
}

export function checkKind(kind: string): string {
  if (!kRenderKinds.includes(kind)) throw badRequest(`Unknown render kind "${kind}".`);
  return kind;
}

export interface RenderInfo {
  name: string;
  time: number;
  frames: number;
}

// Keeps only the members a launcher takes and checks that info.json describes them.
export function cleanRenderZip(body: Buffer): { zip: Uint8Array; info: RenderInfo } {
  let members: Record<string, Uint8Array>;
  try {
    members = unzipSync(new Uint8Array(body), { filter: (f) => kMember.test(f.name) && f.originalSize <= 8 * 1024 * 1024 });
  } catch {
    throw badRequest('The upload is not a readable zip archive.');
  }
  const infoBytes = members['info.json'];
  if (!infoBytes) throw badRequest('The archive has no info.json.');
  let info: Record<string, unknown>;
  try {
    info = JSON.parse(Buffer.from(infoBytes).toString('utf8'));
  } catch {
    throw badRequest('info.json is not valid JSON.');
  }
  const { name, time, frames } = info as { name: unknown; time: unknown; frames: unknown };
  if (typeof name !== 'string') throw badRequest('info.json needs a "name" text.');
  if (typeof time !== 'number' || !Number.isSafeInteger(time) || time < 0) throw badRequest('info.json needs a "time" that is a whole number of 0 or more.');
  if (typeof frames !== 'number' || !Number.isSafeInteger(frames) || frames < 1 || frames > 999) throw badRequest('info.json needs "frames" from 1 to 999.');
  const last = String(frames - 1).padStart(2, '0') + '.png';
  if (!members[last]) throw badRequest(`The archive lacks the last frame, ${last}.`);
  return { zip: zipSync(members, { level: 6 }), info: { name, time, frames } };
}

export class RenderStore {
  constructor(private readonly folder: string) {}

  private paths(objId: string, kind: string) {
    const dir = join(this.folder, objId);
    return { dir, zip: join(dir, `${kind}.zip`), time: join(dir, `${kind}.time`) };
  }

  // The stored archive when it is newer than `since`, else null.
  newer(objId: string, kind: string, since: bigint): { zip: Buffer; time: string } | null {
    const p = this.paths(objId, kind);
    let time: string;
    let zip: Buffer;
    try {
      time = readFileSync(p.time, 'utf8').trim();
      zip = readFileSync(p.zip);
    } catch {
      return null;
    }
    if (!/^\d+$/.test(time) || BigInt(time) <= since) return null;
    return { zip, time };
  }

  put(objId: string, kind: string, body: Buffer): RenderInfo {
    const { zip, info } = cleanRenderZip(body);
    const p = this.paths(objId, kind);
    mkdirSync(p.dir, { recursive: true });
    // The archive first, then its time: a reader never sees a time without its archive.
    writeFileAtomic(p.zip, Buffer.from(zip));
    writeFileAtomic(p.time, String(info.time));
    return info;
  }
}

export function parseSince(text: string | null): bigint {
  if (text === null || text === '') return 0n;
  if (!/^\+?\d{1,20}$/.test(text)) throw new HttpError(400, 'The "since" value must be a whole number.');
  return BigInt(text);
}

function writeFileAtomic(path: string, content: string | Buffer): void {
  const tmp = `${path}.${process.pid}.tmp`;
  writeFileSync(tmp, content);
  renameSync(tmp, path);
}
