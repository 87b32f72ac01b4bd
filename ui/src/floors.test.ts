// The page's modules keep their floors (contract, host, api, gfx -> shell -> actions
// -> components -> screens -> app) and import nothing in a circle.
import { dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { circles, floorProblems, readGraph, type Graph } from "./testing/importGraph";

// A module's imports; a pair marks an import of types only.
type Edges = Record<string, (string | [string, "type"])[]>;

const graphOf = (edges: Edges): Graph =>
  new Map(
    Object.entries(edges).map(([module, targets]) => [
      module,
      targets.map((t) => (typeof t === "string" ? { to: t, typeOnly: false } : { to: t[0], typeOnly: true })),
    ]),
  );

describe("the page's import graph", () => {
  const { graph, unresolved } = readGraph(dirname(fileURLToPath(import.meta.url)));

  it("resolves every relative import", () => {
    expect(unresolved).toEqual([]);
  });

  it("has no circle", () => {
    expect(circles(graph)).toEqual([]);
  });

  it("imports nothing from a higher floor", () => {
    expect(floorProblems(graph)).toEqual([]);
  });
});

describe("the floor rules catch", () => {
  it.each<[string, Edges, string[]]>([
    ["a component importing a screen", { "components/Bar.tsx": ["screens/home/Home.tsx"], "screens/home/Home.tsx": [] }, ["components/Bar.tsx imports screens/home/Home.tsx: components/ may not import the higher screens/"]],
    ["the shell importing an action", { "shell/page.ts": [["actions/client.ts", "type"]], "actions/client.ts": [] }, ["shell/page.ts imports actions/client.ts: shell/ may not import the higher actions/"]],
    ["gfx importing the host", { "gfx/view/draw.ts": ["host/storage.ts"], "host/storage.ts": [] }, ["gfx/view/draw.ts imports host/storage.ts: gfx/ may import only contract.ts and api/"]],
    ["gfx running code of the API client", { "gfx/model/load.ts": ["api/client.ts"], "api/client.ts": [] }, ["gfx/model/load.ts imports api/client.ts: gfx/ may import only types from api/client.ts"]],
    ["a module outside every floor", { "helpers.ts": [] }, ["helpers.ts lies on no floor"]],
  ])("%s", (_name, edges, problems) => {
    expect(floorProblems(graphOf(edges))).toEqual(problems);
  });

  it.each<[string, Edges]>([
    ["an action importing a lower floor", { "actions/client.ts": ["shell/page.ts", "api/client.ts", "contract.ts"], "shell/page.ts": [], "api/client.ts": [], "contract.ts": [] }],
    ["gfx importing the contract and API types", { "gfx/icon/draw.ts": ["contract.ts", ["api/worldStatus.ts", "type"], "gfx/icon/tables.ts"], "contract.ts": [], "api/worldStatus.ts": [], "gfx/icon/tables.ts": [] }],
    ["a test importing the test helpers", { "shell/page.test.ts": ["testing/testCore.ts"], "testing/testCore.ts": [] }],
  ])("and allow %s", (_name, edges) => {
    expect(floorProblems(graphOf(edges))).toEqual([]);
  });

  it("a circle, shown as the path that closes it", () => {
    const graph = graphOf({
      "actions/account.ts": ["actions/session.ts"],
      "actions/session.ts": ["actions/signIn.ts"],
      "actions/signIn.ts": ["actions/account.ts", ["shell/state.ts", "type"]],
      "shell/state.ts": ["shell/state.ts"],
      "shell/page.ts": ["shell/state.ts"],
    });
    expect(circles(graph)).toEqual(["actions/account.ts -> actions/session.ts -> actions/signIn.ts -> actions/account.ts", "shell/state.ts -> shell/state.ts"]);
  });
});
