// The import graph of the page's sources and the floors it must keep: a module
// imports its own floor or lower ones, never a higher one, and no imports go round
// in a circle. Type-only imports count too: they tie the floors together as much.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative, sep } from "node:path";
import ts from "typescript";

export interface Edge {
  /** The imported module, relative to the source folder ("shell/page.ts"). */
  to: string;
  /** Only types are imported: nothing of it runs in the importer. */
  typeOnly: boolean;
}

/** Each module (relative to the source folder, with "/") and what it imports. */
export type Graph = Map<string, Edge[]>;

interface Floor {
  prefix: string;
  level: number;
  /** A leaf floor may import only these (besides itself), and only their types when `typesOnly`. */
  only?: { prefixes: string[]; typesOnly: string[] };
}

/** Lowest first. A module lies on the floor of the longest prefix that matches its path. */
export const kFloors: readonly Floor[] = [
  { prefix: "contract.ts", level: 0 },
  { prefix: "host/", level: 0 },
  { prefix: "api/", level: 0 },
  // The 3D and icon drawing knows nothing of the page: the contract, and the API's types.
  { prefix: "gfx/", level: 0, only: { prefixes: ["contract.ts", "api/"], typesOnly: ["api/"] } },
  { prefix: "shell/", level: 1 },
  { prefix: "actions/", level: 2 },
  { prefix: "components/", level: 3 },
  { prefix: "screens/", level: 4 },
  { prefix: "app/", level: 5 },
  { prefix: "testing/", level: 6 },
];

const isTest = (module: string) => /\.test\.tsx?$/.test(module);
const kSources = /\.tsx?$/;

export function floorOf(module: string): Floor | null {
  let best: Floor | null = null;
  for (const floor of kFloors) {
    if (module.startsWith(floor.prefix) && (!best || floor.prefix.length > best.prefix.length)) best = floor;
  }
  return best;
}

function sourceFiles(dir: string): string[] {
  const files: string[] = [];
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) files.push(...sourceFiles(path));
    else if (kSources.test(name) && !name.endsWith(".d.ts")) files.push(path);
  }
  return files;
}

interface Specifier {
  text: string;
  typeOnly: boolean;
}

// Every module named by an import or export declaration, a dynamic import() or an import type.
function specifiers(file: string): Specifier[] {
  const source = ts.createSourceFile(file, readFileSync(file, "utf8"), ts.ScriptTarget.Latest, true);
  const found: Specifier[] = [];
  const visit = (node: ts.Node) => {
    if (ts.isImportDeclaration(node) && ts.isStringLiteral(node.moduleSpecifier)) {
      const clause = node.importClause;
      const named = clause?.namedBindings;
      const everyNameIsType =
        !!clause && !clause.name && !!named && ts.isNamedImports(named) && named.elements.length > 0 && named.elements.every((e) => e.isTypeOnly);
      found.push({ text: node.moduleSpecifier.text, typeOnly: !!clause?.isTypeOnly || everyNameIsType });
    } else if (ts.isExportDeclaration(node) && node.moduleSpecifier && ts.isStringLiteral(node.moduleSpecifier)) {
      found.push({ text: node.moduleSpecifier.text, typeOnly: node.isTypeOnly });
    } else if (ts.isCallExpression(node) && node.expression.kind === ts.SyntaxKind.ImportKeyword) {
      const [arg] = node.arguments;
      if (arg && ts.isStringLiteral(arg)) found.push({ text: arg.text, typeOnly: false });
    } else if (ts.isImportTypeNode(node) && ts.isLiteralTypeNode(node.argument) && ts.isStringLiteral(node.argument.literal)) {
      found.push({ text: node.argument.literal.text, typeOnly: true });
    }
    ts.forEachChild(node, visit);
  };
  visit(source);
  return found;
}

const posix = (path: string) => path.split(sep).join("/");

/** Reads the graph of every .ts and .tsx module under `srcDir`; packages and style sheets are left out. */
export function readGraph(srcDir: string): { graph: Graph; unresolved: string[] } {
  const files = sourceFiles(srcDir);
  const known = new Set(files.map((f) => posix(relative(srcDir, f))));
  const graph: Graph = new Map();
  const unresolved: string[] = [];
  for (const file of files) {
    const module = posix(relative(srcDir, file));
    const edges: Edge[] = [];
    for (const { text, typeOnly } of specifiers(file)) {
      if (!text.startsWith(".")) continue;
      const base = posix(relative(srcDir, join(dirname(file), text)));
      if (/\.(css|png|svg|json)$/.test(base)) continue;
      const target = [base, `${base}.ts`, `${base}.tsx`, `${base}/index.ts`, `${base}/index.tsx`].find((c) => known.has(c));
      if (target) edges.push({ to: target, typeOnly });
      else unresolved.push(`${module} imports "${text}", which is no module here`);
    }
    graph.set(module, edges);
  }
  return { graph, unresolved };
}

/** Imports that go up a floor, leave a leaf floor's allowance, or come from a module on no floor. */
export function floorProblems(graph: Graph): string[] {
  const problems: string[] = [];
  for (const [module, edges] of graph) {
    if (isTest(module)) continue;
    const from = floorOf(module);
    if (!from) {
      problems.push(`${module} lies on no floor`);
      continue;
    }
    for (const { to, typeOnly } of edges) {
      const target = floorOf(to);
      if (!target) continue;
      if (target.level > from.level) {
        problems.push(`${module} imports ${to}: ${from.prefix} may not import the higher ${target.prefix}`);
      } else if (from.only && target !== from) {
        const allowed = from.only.prefixes.some((p) => to.startsWith(p));
        const typesOnly = from.only.typesOnly.some((p) => to.startsWith(p));
        if (!allowed) problems.push(`${module} imports ${to}: ${from.prefix} may import only ${from.only.prefixes.join(" and ")}`);
        else if (typesOnly && !typeOnly) problems.push(`${module} imports ${to}: ${from.prefix} may import only types from ${to}`);
      }
    }
  }
  return problems;
}

/** Every circle of imports, each as one path that comes back to its start. */
export function circles(graph: Graph): string[] {
  // Tarjan's strongly connected components; a component of two or more modules,
  // or a module importing itself, holds a circle.
  let counter = 0;
  const index = new Map<string, number>();
  const low = new Map<string, number>();
  const stack: string[] = [];
  const onStack = new Set<string>();
  const components: string[][] = [];
  const targets = (m: string) => (graph.get(m) ?? []).map((e) => e.to).filter((t) => graph.has(t));

  const connect = (m: string) => {
    index.set(m, counter);
    low.set(m, counter);
    counter += 1;
    stack.push(m);
    onStack.add(m);
    for (const t of targets(m)) {
      if (!index.has(t)) {
        connect(t);
        low.set(m, Math.min(low.get(m)!, low.get(t)!));
      } else if (onStack.has(t)) {
        low.set(m, Math.min(low.get(m)!, index.get(t)!));
      }
    }
    if (low.get(m) === index.get(m)) {
      const component: string[] = [];
      let top: string;
      do {
        top = stack.pop()!;
        onStack.delete(top);
        component.push(top);
      } while (top !== m);
      if (component.length > 1 || targets(m).includes(m)) components.push(component);
    }
  };
  for (const m of [...graph.keys()].sort()) if (!index.has(m)) connect(m);

  // One path per component: the shortest way from its first module back to itself.
  const closing = (component: string[]) => {
    const inside = new Set(component);
    const start = [...component].sort()[0]!;
    const previous = new Map<string, string>();
    const queue = [start];
    while (queue.length > 0) {
      const m = queue.shift()!;
      for (const t of targets(m)) {
        if (!inside.has(t) || previous.has(t)) continue;
        previous.set(t, m);
        if (t === start) queue.length = 0;
        else queue.push(t);
      }
    }
    const path = [start];
    for (let m = previous.get(start)!; m !== start; m = previous.get(m)!) path.unshift(m);
    path.unshift(start);
    return path.join(" -> ");
  };
  return components.map(closing).sort();
}
