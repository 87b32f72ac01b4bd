// The page's command table against the core's own: the same commands with the
// same argument names in the same order. `make test` builds vexmoor-cli first.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { kCommandArgs } from "./contract";

const kUi = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const kCli = process.env["VEXMOOR_CLI"] ?? resolve(kUi, "..", "build", "vexmoor-cli");

interface CoreCommand {
  name: string;
  args: string[];
}

function coreCommands(): CoreCommand[] {
  if (!existsSync(kCli)) {
    throw new Error(`vexmoor-cli is not at ${kCli}: build it (cmake --build build --target vexmoor-cli) or set VEXMOOR_CLI`);
  }
  return JSON.parse(execFileSync(kCli, ["--commands"], { encoding: "utf8", timeout: 30_000 })) as CoreCommand[];
}

const pageCommands = (): CoreCommand[] =>
  Object.entries(kCommandArgs)
    .map(([name, args]) => ({ name, args: [...args] }))
    .sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));

describe("the command contract", () => {
  it("names every command of the core, with its arguments in the core's order", () => {
    expect(pageCommands()).toEqual(coreCommands());
  });
});
