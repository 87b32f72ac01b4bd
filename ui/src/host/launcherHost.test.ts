import { describe, expect, it } from "vitest";
import type { AppInfo } from "../contract";
import { findBridge, kBridgeName, typedShell, type ShellBridge } from "./bridge";
import { createLauncherHost } from "./launcherHost";
import { initNative, native } from "./native";

const kAppInfo: AppInfo = {
  host: "launcher",
  version: "2.0.34",
  platform: "linux-x86_64",
  apiBase: "https://api.test",
  manifestUrl: "https://api.test/feed",
  mock: false,
  webClientUrl: "https://play.test",
  discordInvite: "https://discord.test/x",
};

/** A scripted stand-in for the object the launcher window injects. */
function scriptedBridge(answers: Record<string, (args: Record<string, unknown>) => unknown>, opts: { subscribe?: boolean } = {}) {
  const calls: [string, Record<string, unknown>][] = [];
  const handlers = new Map<number, { event: string; handler: (p: unknown) => void }>();
  const confirmations: (() => void)[] = [];
  let next = 1;
  const bridge: ShellBridge = {
    async invoke(command, args) {
      calls.push([command, args]);
      const answer = answers[command];
      if (!answer) throw `unknown command ${command}`;
      return answer(args);
    },
    listen(event, handler) {
      const id = next++;
      handlers.set(id, { event, handler });
      return new Promise((resolve) => confirmations.push(() => resolve(() => handlers.delete(id))));
    },
    window: { minimize: () => {}, toggleMaximize: () => {}, close: () => {}, startDragging: () => {} },
    convertFileSrc: (path) => `vexmoor-file://localhost${path}`,
  };
  if (opts.subscribe) {
    bridge.subscribe = (event, handler) => {
      const id = next++;
      handlers.set(id, { event, handler });
      return () => handlers.delete(id);
    };
  }
  const emit = (event: string, payload: unknown) => {
    for (const h of handlers.values()) if (h.event === event) h.handler(payload);
  };
  const confirmAll = async () => {
    while (confirmations.length) confirmations.shift()?.();
    await Promise.resolve();
    await Promise.resolve();
  };
  return { bridge, calls, handlers, emit, confirmAll };
}

describe("launcher host", () => {
  it.each([
    [false, false, false],
    [false, true, true],
    ["auth", false, "auth"],
    [true, false, true],
  ] as const)("query flag %s with configured mock %s reports %s", async (query, configured, flag) => {
    const s = scriptedBridge({ app_info: () => ({ ...kAppInfo, mock: configured }) });
    const info = await createLauncherHost(typedShell(s.bridge), query).info();
    expect(info).toEqual({ ...kAppInfo, mock: flag });
  });

  it("sends request bodies as JSON text, or null without one", async () => {
    const s = scriptedBridge({ api_request: () => ({ status: 200, body: "{}" }) });
    const host = createLauncherHost(typedShell(s.bridge), false);
    await host.http("POST", "/x", { a: [1] });
    await host.http("GET", "/y");
    expect(s.calls).toEqual([
      ["api_request", { method: "POST", path: "/x", body: '{"a":[1]}' }],
      ["api_request", { method: "GET", path: "/y", body: null }],
    ]);
  });

  it("passes a command's failure sentence on unchanged", async () => {
    const s = scriptedBridge({
      play: () => {
        throw "Close the game first: the update replaces the client it is running on.";
      },
    });
    await expect(createLauncherHost(typedShell(s.bridge), false).play({ displayName: "A" })).rejects.toThrow(
      "Close the game first: the update replaces the client it is running on.",
    );
  });

  it("turns render frame paths into addresses the page can load", async () => {
    const s = scriptedBridge({
      render_set: (args) => (args["objId"] === 1 ? { frames: ["/home/p/.vexmoor/renders/1/icon/0.png"], delays: [80] } : null),
    });
    const host = createLauncherHost(typedShell(s.bridge), false);
    expect(await host.render("icon", null, 1)).toEqual({ frames: ["vexmoor-file://localhost/home/p/.vexmoor/renders/1/icon/0.png"], delays: [80] });
    expect(await host.render("icon", null, 2)).toBeNull();
    expect(s.calls[1]).toEqual(["render_set", { kind: "icon", name: null, objId: 2 }]);
  });

  // An older core, or a settings file from before the speed limit and the interface size,
  // reads as no limit at 100 %.
  it("merges the core's settings over the defaults", async () => {
    const s = scriptedBridge({ settings_get: () => ({ graphics: "sd" }) });
    expect(await createLauncherHost(typedShell(s.bridge), false).settings()).toEqual({
      graphics: "sd",
      memoryMb: 2048,
      channel: "stable",
      closeOnPlay: false,
      look: "standard",
      downloadLimitKiB: 0,
      interfaceSize: 100,
    });
  });

  it.each([
    ["succeeds", () => ({ username: "Ash" }), null],
    ["fails", () => Promise.reject("Sign-in was cancelled."), "Sign-in was cancelled."],
  ])("Discord sign-in shows the opened address and stops listening when it %s", async (_name, answer, failure) => {
    let finish: () => void = () => {};
    const gate = new Promise<void>((r) => (finish = r));
    const s = scriptedBridge(
      {
        discord_sign_in: async () => {
          await gate;
          return answer();
        },
      },
      { subscribe: true },
    );
    const urls: string[] = [];
    const done = createLauncherHost(typedShell(s.bridge), false).signIn((u) => urls.push(u));
    s.emit("signin-opened", "https://discord.test/authorize?x");
    finish();
    if (failure) await expect(done).rejects.toThrow(failure);
    else await expect(done).resolves.toEqual({ username: "Ash" });
    expect(urls).toEqual(["https://discord.test/authorize?x"]);
    expect(s.handlers.size).toBe(0);
  });

  it("drops a progress subscription stopped before the shell confirmed it", async () => {
    const s = scriptedBridge({});
    const host = createLauncherHost(typedShell(s.bridge), false);
    const seen: unknown[] = [];
    const stop = host.onProgress((e) => seen.push(e));
    stop();
    await s.confirmAll();
    s.emit("progress", { task: "client", phase: "download" });
    expect(seen).toEqual([]);
    expect(s.handlers.size).toBe(0);
  });

  it("delivers events while subscribed and none after", async () => {
    const s = scriptedBridge({});
    const host = createLauncherHost(typedShell(s.bridge), false);
    const codes: number[] = [];
    const stop = host.onClientExit((c) => codes.push(c));
    await s.confirmAll();
    s.emit("client-exit", 0);
    stop();
    s.emit("client-exit", 1);
    expect(codes).toEqual([0]);
  });
});

describe("host choice", () => {
  it("finds the injected bridge only when it can take commands", () => {
    expect(findBridge({})).toBeNull();
    expect(findBridge({ [kBridgeName]: { version: 1 } })).toBeNull();
    expect(findBridge({ [kBridgeName]: scriptedBridge({}).bridge })).not.toBeNull();
  });

  it("native() before initNative() fails, and initNative builds the host once", () => {
    const scope = { [kBridgeName]: scriptedBridge({}).bridge };
    expect(() => native(scope)).toThrow("native() before initNative()");
    const host = initNative(scope);
    expect(host.host).toBe("launcher");
    expect(initNative(scope)).toBe(host);
    expect(native(scope)).toBe(host);
  });
});
