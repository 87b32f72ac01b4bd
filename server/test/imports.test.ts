import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, describe, it } from 'node:test';
import { kServerRoot } from '../src/paths.js';
import { findCycle, importGraph } from '../tools/importGraph.js';

describe('import graph', () => {
  it('server/src has no circle', () => {
    const graph = importGraph(join(kServerRoot, 'src'));
    assert.ok(graph.has('app.ts') && graph.get('app.ts')!.includes('state.ts'), 'the graph is read');
    assert.equal(findCycle(graph)?.join(' -> ') ?? null, null);
  });

  const dirs: string[] = [];
  after(() => dirs.forEach((d) => rmSync(d, { recursive: true, force: true })));
  const fixture = (files: Record<string, string>) => {
    const dir = mkdtempSync(join(tmpdir(), 'vexmoor-imports-'));
    dirs.push(dir);
    for (const [name, text] of Object.entries(files)) {
      mkdirSync(dirname(join(dir, name)), { recursive: true });
      writeFileSync(join(dir, name), text);
    }
    return importGraph(dir);
  };

  const cases: { name: string; files: Record<string, string>; cycle: string[] | null }[] = [
    {
      name: 'a circle through a subfolder and a type-only import',
      files: {
        'app.ts': "import { b } from './routes/b.js';\n",
        'routes/b.ts': "import type { C } from '../c.js';\nexport const b = 1;\n",
        'c.ts': "import { a } from './app.js';\nexport type C = number;\n",
      },
      cycle: ['app.ts', 'routes/b.ts', 'c.ts', 'app.ts'],
    },
    {
      name: 'a circle made by a re-export and a dynamic import',
      files: {
        'a.ts': "export * from './b.js';\n",
        'b.ts': "export async function f() { return import('./a.js'); }\n",
      },
      cycle: ['a.ts', 'b.ts', 'a.ts'],
    },
    {
      name: 'a diamond, packages, and an import only named in a comment',
      files: {
        'a.ts': "import { b } from './b.js';\nimport { c } from './c.js';\nimport { join } from 'node:path';\n",
        'b.ts': "import { d } from './d.js';\nexport const b = 1;\n",
        'c.ts': "import { d } from './d.js';\nexport const c = 1;\n",
        'd.ts': "// import { a } from './a.js';\nexport const d = 1;\n",
      },
      cycle: null,
    },
  ];
  for (const c of cases) {
    it(`finds ${c.cycle ? 'the circle in' : 'no circle in'} ${c.name}`, () => {
      assert.deepEqual(findCycle(fixture(c.files)), c.cycle);
    });
  }
});
