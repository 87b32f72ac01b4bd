import { describe, expect, it } from "vitest";
import type { AppInfo, ProgressEvent } from "../contract";
import { typedShell, type ShellBridge } from "../host/bridge";
import { createLauncherHost } from "../host/launcherHost";
import { createPage } from "../shell/page";
import { until } from "../testing/until";
import { startUp } from "./startup";

const kInfo: AppInfo = {
  host: "launcher",
  version: "2.0.34",
  platform: "linux-x86_64",
  apiBase: "https://api.test",
  manifestUrl: "https://api.test/feed",
  mock: false,
  webClientUrl: "https://play.test",
  discordInvite: "https://discord.test",
};

const kClient = { installed: "1", remote: "1", upToDate: true, offline: false, runtime: null, running: false, canPlay: true, message: null, changelog: null };

function core(mock = false) {
  const calls: string[] = [];
  const handlers: { event: string; handler: (p: unknown) => void }[] = [];
  const answers: Record<string, () => unknown> = {
    app_info: () => ({ ...kInfo, mock }),
    session_get: () => ({ signedIn: true, username: "Wren", avatarUrl: null, lastProfile: null }),
    settings_get: () => ({ look: "classic" }),
    client_state: () => kClient,
    launcher_update_check: () => ({ current: "2.0.34", available: false }),
    api_request: () => ({ status: 200, body: '{"players":3,"tokens":10}' }),
  };
  const bridge: ShellBridge = {
    async invoke(command) {
      calls.push(command);
      const answer = answers[command];
      if (!answer) throw `no ${command}`;
      return answer();
    },
    listen: async () => () => {},
    subscribe(event, handler) {
      const entry = { event, handler };
      handlers.push(entry);
      return () => handlers.splice(handlers.indexOf(entry), 1);
    },
    window: { minimize() {}, toggleMaximize() {}, close() {}, startDragging() {} },
    convertFileSrc: (p) => p,
  };
  const emit = (event: string, payload: unknown) => handlers.filter((h) => h.event === event).forEach((h) => h.handler(payload));
  return { bridge, calls, answers, emit };
}

// Boots a page on the scripted core and waits for start-up's own loads to land.
async function boot(mock = false, search = "", adjust: (c: ReturnType<typeof core>) => void = () => {}) {
  const c = core(mock);
  adjust(c);
  const page = createPage(createLauncherHost(typedShell(c.bridge), false), { hash: "", search } as Location);
  await startUp(page, search);
  await until(() => {
    const s = page.store.get();
    return s.client !== null && s.launcherUpdate !== null && s.server.state !== "unknown";
  }, "start-up's loads");
  return { ...c, page };
}

describe("start-up", () => {
  it("loads info, session and settings, then the client state and the launcher update check", async () => {
    const { page, calls } = await boot();
    const s = page.store.get();
    expect(s.booted).toBe(true);
    expect(s.info?.version).toBe("2.0.34");
    expect(s.session.username).toBe("Wren");
    expect(s.settings.look).toBe("classic");
    expect(s.settings.memoryMb).toBe(2048);
    expect(s.client).toEqual(kClient);
    expect(s.launcherUpdate?.available).toBe(false);
    expect(s.server).toEqual({ state: "online", players: 3, rebootSeconds: -1 });
    expect(calls.slice(0, 1)).toEqual(["app_info"]);
    page.dispose();
  });

  it.each([
    ["full mock", true, "", true],
    ["full mock with ?signedout", true, "?signedout", false],
  ])("%s gives a canned session without asking the core", async (_name, mock, search, signedIn) => {
    const { page, calls } = await boot(mock, search);
    expect(page.store.get().session.signedIn).toBe(signedIn);
    expect(page.store.get().server.players).toBe(1284);
    expect(calls).not.toContain("session_get");
    expect(calls).not.toContain("api_request");
    page.dispose();
  });

  it("routes progress: the launcher's own apart, the client's cleared on done and error", async () => {
    const { page, emit } = await boot();
    const event = (task: string, phase: string): ProgressEvent => ({ task, phase, file: null, done: 0, total: 0, message: phase });
    page.store.update({ launcherInstalling: true });
    const cases: [string, string, "progress" | "launcherUpdating", unknown][] = [
      ["client", "download", "progress", event("client", "download")],
      ["client", "done", "progress", null],
      ["client", "verify", "progress", event("client", "verify")],
      ["client", "error", "progress", null],
      ["launcher", "download", "launcherUpdating", event("launcher", "download")],
    ];
    for (const [task, phase, field, expected] of cases) {
      emit("progress", event(task, phase));
      expect(page.store.get()[field]).toEqual(expected);
    }
    page.dispose();
  });

  it("ignores a launcher progress event while no launcher install is under way", async () => {
    const { page, emit } = await boot();
    emit("progress", { task: "launcher", phase: "install", file: null, done: 0, total: 0, message: "Installing launcher 2.1.0..." });
    expect(page.store.get().launcherUpdating).toBeNull();
    page.dispose();
  });

  it("refreshes the client state when the game ends", async () => {
    const { page, emit, calls } = await boot();
    const count = () => calls.filter((c) => c === "client_state").length;
    const before = count();
    emit("client-exit", 0);
    await until(() => count() === before + 1, "a second client_state");
    page.dispose();
  });
});
