// Builds the demo game client: javac, then one jar per update channel (each carries its
// own version), with fixed timestamps so the same sources always give the same digest.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { kServerRoot } from '../src/paths.js';
import { kChannels } from '../src/feed.js';

// A real client carries megabytes of game data; the demo's stands in for them, so that
// installs and updates take long enough to show their progress. Same bytes every build.
const kWorldDataBytes = 6 * 1024 * 1024;

function worldData(): Buffer {
  const out = Buffer.alloc(kWorldDataBytes);
  let x = 0x9e3779b9;
  for (let i = 0; i < out.length; i += 4) {
    x ^= x << 13;
    x ^= x >>> 17;
    x ^= x << 5;
    out.writeUInt32LE(x >>> 0, i);
  }
  return out;
}

function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? sources(path) : name.endsWith('.java') ? [path] : [];
  });
}

export function buildClient(root = kServerRoot): void {
  const out = join(root, 'build', 'client');
  const classes = join(out, 'classes');
  rmSync(classes, { recursive: true, force: true });
  mkdirSync(classes, { recursive: true });
  const files = sources(join(root, 'demo-client', 'src'));
  execFileSync('javac', ['--release', '17', '-encoding', 'UTF-8', '-d', classes, ...files], { stdio: ['ignore', 'inherit', 'inherit'] });
  mkdirSync(join(classes, 'data'), { recursive: true });
  writeFileSync(join(classes, 'data', 'world.dat'), worldData());
  for (const channel of Object.values(kChannels)) {
    const manifest = join(out, `${channel.jar}.MF`);
    writeFileSync(manifest, `Main-Class: com.vexmoor.orvel.DemoClient\nImplementation-Title: Orvel demo client\nImplementation-Version: ${channel.version}\n`);
    const jar = join(out, channel.jar);
    rmSync(jar, { force: true });
    execFileSync('jar', ['--create', '--no-compress', '--file', jar, '--manifest', manifest, '--date=2026-01-01T00:00:00Z', '-C', classes, '.'], { stdio: ['ignore', 'inherit', 'inherit'] });
    process.stderr.write(`built ${relative(process.cwd(), jar)} (${channel.version})\n`);
  }
  writeFileSync(join(out, 'built.stamp'), new Date().toISOString() + '\n');
}

buildClient();
