// `npm start`: builds what is missing or older than its sources (quietly, on standard
// error), then runs the server, whose first line on standard output is its address.
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, statSync } from 'node:fs';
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
const stale =
  age(stamp) < Math.max(newest(join(root, 'src'), '.ts'), newest(join(root, 'tools'), '.ts'), newest(join(root, 'demo-client'), '.java')) ||
  !existsSync(main);
if (stale) {
  process.stderr.write('vexmoor demo server: building...\n');
  execFileSync(process.execPath, [join(root, 'node_modules', 'typescript', 'bin', 'tsc'), '-p', join(root, 'tsconfig.json')], { stdio: ['ignore', 2, 2] });
  execFileSync(process.execPath, [join(root, 'dist', 'tools', 'build-client.js')], { stdio: ['ignore', 2, 2], cwd: root });
}
await import(main);
