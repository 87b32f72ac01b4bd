// `npm start`: builds what is missing or older than its sources (quietly, on standard
// error), then runs the server, whose first line on standard output is its address.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, rmSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = dirname(fileURLToPath(import.meta.url));

function newest(dir, suffix) {
  let latest = 0;
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    const st = statSync(path);
    if (st.isDirectory()) latest = Math.max(latest, newest(path, suffix));
    else if (name.endsWith(suffix)) latest = Math.max(latest, st.mtimeMs);
  }
  return latest;
}

function age(path) {
  return existsSync(path) ? statSync(path).mtimeMs : -1;
}

const main = join(root, 'dist', 'src', 'main.js');
// The build ends by writing this stamp; anything edited after it means a new build.
const stamp = join(root, 'build', 'client', 'built.stamp');
const stale = () =>
  age(stamp) < Math.max(newest(join(root, 'src'), '.ts'), newest(join(root, 'tools'), '.ts'), newest(join(root, 'demo-client'), '.java')) ||
  !existsSync(main);

// Several servers may start at once (tests run in parallel): one builds, the others wait
// for it and then find nothing stale. A lock left by a killed build is taken over.
function withBuildLock(build) {
  const lock = join(root, 'build', '.building');
  mkdirSync(dirname(lock), { recursive: true });
  const giveUp = Date.now() + 5 * 60_000;
  for (;;) {
    try {
      mkdirSync(lock);
      break;
    } catch (e) {
      if (e.code !== 'EEXIST') throw e;
      if (Date.now() - age(lock) > 5 * 60_000) rmSync(lock, { recursive: true, force: true });
      else if (Date.now() > giveUp) throw new Error(`another build of the demo server holds ${lock}`);
      else Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 200);
    }
  }
  try {
    build();
  } finally {
    rmSync(lock, { recursive: true, force: true });
  }
}

if (stale()) {
  withBuildLock(() => {
    if (!stale()) return;
    process.stderr.write('vexmoor demo server: building...\n');
    execFileSync(process.execPath, [join(root, 'node_modules', 'typescript', 'bin', 'tsc'), '-p', join(root, 'tsconfig.json')], { stdio: ['ignore', 2, 2] });
    execFileSync(process.execPath, [join(root, 'dist', 'tools', 'build-client.js')], { stdio: ['ignore', 2, 2], cwd: root });
  });
}
await import(main);
