// A process and everything it started, read from /proc: CPU time, memory (PSS), threads
// and open descriptors, summed over the tree.
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";

const kTicks = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }).trim()) || 100;

const read = (path) => {
  try {
    return readFileSync(path, "utf8");
  } catch {
    return null; // the process ended in the meantime
  }
};

/** The pid and its descendants. */
export function treePids(pid) {
  const children = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    const stat = read(`/proc/${name}/stat`);
    if (!stat) continue;
    // The name in parentheses may hold spaces; the fields after it are plain.
    const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(name));
  }
  const out = [];
  const visit = (p) => {
    out.push(p);
    for (const c of children.get(p) ?? []) visit(c);
  };
  visit(pid);
  return out;
}

/** User + system CPU seconds of each process of the tree, by pid. */
export function cpuSeconds(pid) {
  const seconds = new Map();
  for (const p of treePids(pid)) {
    const stat = read(`/proc/${p}/stat`);
    if (!stat) continue;
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    seconds.set(p, (Number(fields[11]) + Number(fields[12])) / kTicks);
  }
  return seconds;
}

/** CPU seconds the tree used between two cpuSeconds() readings (processes that came later count whole). */
export function cpuBetween(before, after) {
  let total = 0;
  for (const [p, s] of after) total += s - (before.get(p) ?? 0);
  return total;
}

/** PSS of the tree in KiB, its threads and its open descriptors. */
export function footprint(pid) {
  let pssKib = 0;
  let threads = 0;
  let fds = 0;
  for (const p of treePids(pid)) {
    pssKib += Number(read(`/proc/${p}/smaps_rollup`)?.match(/^Pss:\s+(\d+)/m)?.[1] ?? 0);
    threads += Number(read(`/proc/${p}/status`)?.match(/^Threads:\s+(\d+)/m)?.[1] ?? 0);
    try {
      fds += readdirSync(`/proc/${p}/fd`).length;
    } catch {
      // gone
    }
  }
  return { pssKib, threads, fds };
}

/** The pid of the launcher started on `home` (by a driver), or null. */
export function launcherPid(home) {
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    const cmd = read(`/proc/${name}/cmdline`);
    if (cmd && cmd.split("\0").includes(`-Dvexmoor.home=${home}`) && /vexmoor-launcher/.test(cmd.split("\0")[0])) return Number(name);
  }
  return null;
}

export const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

/** One bench table row. */
export function row(figure, anchor, value, ratio, goal) {
  return `ROW|${figure}|${anchor}|${value}|${Number.isFinite(ratio) ? ratio.toFixed(2) : "-"}|${goal}`;
}
