// The update service: manifests (stable and beta), the client jars with range requests,
// and, when asked for, a Java runtime archive made from this machine's JDK.
import { execFile } from 'node:child_process';
import { createHash } from 'node:crypto';
import { createReadStream, existsSync, mkdirSync, readFileSync, renameSync, rmSync, statSync, realpathSync } from 'node:fs';
import type { IncomingMessage, ServerResponse } from 'node:http';
import { basename, dirname, join } from 'node:path';
import { pipeline } from 'node:stream';
import { HttpError } from './http.js';
import { writeProperties } from './properties.js';
import { kBetaChangelog, kChangelog } from './world.js';

export const kPlatform = 'linux-x86_64';

export interface Artifact {
  path: string;
  size: number;
  sha256: string;
}

export function describeFile(path: string): Artifact | null {
  let size: number;
  try {
    const st = statSync(path);
    if (!st.isFile()) return null;
    size = st.size;
  } catch {
    return null;
  }
  const sha256 = createHash('sha256').update(readFileSync(path)).digest('hex');
  return { path, size, sha256 };
}

export interface Channel {
  version: string;
  jar: string; // file name under /feed/
  changelog: string;
}

export const kChannels: Record<'stable' | 'beta', Channel> = {
  stable: { version: '1.8.3', jar: 'orvel-client.jar', changelog: kChangelog },
  beta: { version: '1.9.0-beta.2', jar: 'orvel-client-beta.jar', changelog: kBetaChangelog },
};

export interface RuntimeArchive extends Artifact {
  version: string;
  platform?: string; // this machine's when absent
}

export class Feed {
  private artifacts = new Map<string, Artifact>();
  runtime: RuntimeArchive | null = null;
  runtimeStatus = 'off';
  mirrorBase: string | null = null; // a second origin serving the same files (--mirror)

  constructor(public base: string, readonly clientDir: string, readonly dataDir: string) {}

  // The jars are read and hashed once, when first asked for after they appear.
  artifact(name: string): Artifact | null {
    const path = join(this.clientDir, name);
    const known = this.artifacts.get(name);
    if (known) {
      try {
        if (statSync(path).size === known.size) return known;
      } catch {
        this.artifacts.delete(name);
        return null;
      }
    }
    const found = describeFile(path);
    if (found) this.artifacts.set(name, found);
    return found;
  }

  manifest(channel: 'stable' | 'beta'): string {
    const c = kChannels[channel];
    const jar = this.artifact(c.jar);
    if (!jar) throw new HttpError(503, 'The demo client is not built yet: run "npm --prefix server run build".');
    const entries: Record<string, string> = {
      version: c.version,
      url: `${this.base}/feed/${c.jar}`,
      sha256: jar.sha256,
      size: String(jar.size),
      changelog: c.changelog,
      // The demo client is compiled for Java 17 (tools/build-client.ts).
      'java.min': '17',
    };
    if (this.mirrorBase) entries['url.2'] = `${this.mirrorBase}/feed/${c.jar}`;
    if (this.runtime) {
      entries['runtime.version'] = this.runtime.version;
      const platform = this.runtime.platform ?? kPlatform;
      entries[`runtime.${platform}.url`] = `${this.base}/feed/${basename(this.runtime.path)}`;
      entries[`runtime.${platform}.sha256`] = this.runtime.sha256;
      entries[`runtime.${platform}.size`] = String(this.runtime.size);
      if (this.mirrorBase) entries[`runtime.${platform}.url.2`] = `${this.mirrorBase}/feed/${basename(this.runtime.path)}`;
    }
    return writeProperties(`Vexmoor update manifest (${channel})`, entries);
  }

  file(name: string): Artifact | null {
    if (this.runtime && name === basename(this.runtime.path)) return this.runtime;
    if (Object.values(kChannels).some((c) => c.jar === name)) return this.artifact(name);
    return null;
  }

  // Builds (or reuses) the runtime archive from the JDK that runs `java` here. Reports
  // progress on `log`; the manifest offers the runtime once the archive is complete.
  async prepareRuntime(log: (line: string) => void): Promise<void> {
    const home = findJavaHome();
    if (!home) {
      this.runtimeStatus = 'no JDK found';
      log('runtime: no Java found on this machine; the manifest offers no runtime');
      return;
    }
    const version = readRelease(home) ?? 'unknown';
    const folder = join(this.dataDir, 'feed');
    mkdirSync(folder, { recursive: true });
    const safe = version.replace(/[^A-Za-z0-9._-]/g, '_');
    const archive = join(folder, `runtime-${kPlatform}-${safe}.zip`);
    if (!existsSync(archive)) {
      this.runtimeStatus = 'building';
      log(`runtime: packing ${home} (Java ${version}) into ${archive}; this takes about half a minute...`);
      const partial = `${archive}.partial`;
      rmSync(partial, { force: true });
      await new Promise<void>((resolve, reject) => {
        execFile(
          'zip',
          ['-q', '-r', '-X', partial, basename(home), '-x', `${basename(home)}/jmods/*`, `${basename(home)}/man/*`, `${basename(home)}/include/*`, `${basename(home)}/lib/src.zip`],
          { cwd: dirname(home), maxBuffer: 1 << 20 },
          (err) => (err ? reject(new Error(`zip failed: ${err.message}`)) : resolve()),
        );
      });
      renameSync(partial, archive);
    }
    const described = describeFile(archive);
    if (!described) throw new Error(`runtime archive ${archive} vanished`);
    this.runtime = { ...described, version };
    this.runtimeStatus = 'ready';
    log(`runtime: ready (${(described.size / 1e6).toFixed(0)} MB, sha256 ${described.sha256})`);
  }
}

function findJavaHome(): string | null {
  const candidates = [process.env.JAVA_HOME];
  for (const dir of (process.env.PATH ?? '').split(':')) {
    const java = join(dir, 'java');
    if (dir && existsSync(java)) {
      candidates.push(dirname(dirname(realpathSync(java))));
      break;
    }
  }
  for (const c of candidates) if (c && existsSync(join(c, 'bin', 'java'))) return realpathSync(c);
  return null;
}

// The Java version a Java home's "release" file names, or null without one.
export function readRelease(home: string): string | null {
  try {
    const text = readFileSync(join(home, 'release'), 'utf8');
    const m = /^JAVA_RUNTIME_VERSION="([^"]+)"/m.exec(text) ?? /^JAVA_VERSION="([^"]+)"/m.exec(text);
    return m ? m[1] : null;
  } catch {
    return null;
  }
}

// Parses a Range header for one file size. Answers the byte span, "ignore" for forms we
// serve whole (several ranges, other units, syntax errors), or "unsatisfiable".
export function parseRange(header: string | undefined, size: number): { start: number; end: number } | 'ignore' | 'unsatisfiable' {
  if (!header) return 'ignore';
  const m = /^\s*bytes\s*=\s*(\d*)\s*-\s*(\d*)\s*$/.exec(header);
  if (!m || (m[1] === '' && m[2] === '')) return 'ignore';
  if (m[1] === '') {
    const suffix = Number(m[2]);
    if (suffix === 0) return 'unsatisfiable';
    return size === 0 ? 'unsatisfiable' : { start: Math.max(0, size - suffix), end: size - 1 };
  }
  const start = Number(m[1]);
  let end = m[2] === '' ? size - 1 : Number(m[2]);
  if (m[2] !== '' && end < start) return 'ignore';
  if (start >= size) return 'unsatisfiable';
  end = Math.min(end, size - 1);
  return { start, end };
}

// Yields the file's bytes no faster than `rate` bytes per second, in slices of about a
// twentieth of a second, so a client sees a steady download.
async function* paced(source: AsyncIterable<Buffer>, rate: number): AsyncGenerator<Buffer> {
  const slice = Math.max(1024, Math.floor(rate / 20));
  const started = Date.now();
  let sent = 0;
  for await (const chunk of source) {
    for (let at = 0; at < chunk.length; at += slice) {
      const part = chunk.subarray(at, at + slice);
      yield part;
      sent += part.length;
      const wait = started + (sent * 1000) / rate - Date.now();
      if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
    }
  }
}

export function sendFile(req: IncomingMessage, res: ServerResponse, file: Artifact, contentType: string, rate: number | null = null): void {
  const range = parseRange(req.headers.range, file.size);
  const common = {
    'Content-Type': contentType,
    'Accept-Ranges': 'bytes',
    ETag: `"${file.sha256.slice(0, 32)}"`,
    'Cache-Control': 'no-cache',
  };
  if (range === 'unsatisfiable') {
    res.writeHead(416, { ...common, 'Content-Range': `bytes */${file.size}`, 'Content-Length': '0' });
    res.end();
    return;
  }
  const span = range === 'ignore' ? { start: 0, end: file.size - 1 } : range;
  const length = file.size === 0 ? 0 : span.end - span.start + 1;
  if (range === 'ignore') res.writeHead(200, { ...common, 'Content-Length': String(length) });
  else res.writeHead(206, { ...common, 'Content-Length': String(length), 'Content-Range': `bytes ${span.start}-${span.end}/${file.size}` });
  if (req.method === 'HEAD' || length === 0) {
    res.end();
    return;
  }
  const stream = createReadStream(file.path, { start: span.start, end: span.end });
  const done = (err: unknown) => {
    if (err) res.destroy();
  };
  if (rate) pipeline(stream, (source: AsyncIterable<Buffer>) => paced(source, rate), res, done);
  else pipeline(stream, res, done);
}
