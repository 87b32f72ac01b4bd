// The home record in start-up: asked once at start, signed in or not, and again every minute.
import { describe, expect, it } from "vitest";
import type { AppInfo } from "../contract";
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

// A core whose API answers every path with an empty object, noting the paths asked.
function scriptedCore(signedIn: boolean) {
  const paths: string[] = [];
  const answers: Record<string, (args: Record<string, unknown>) => unknown> = {
    app_info: () => kInfo,
    session_get: () => ({ signedIn, username: signedIn ? "Wren" : null, avatarUrl: null, lastProfile: null }),
    settings_get: () => ({}),
    client_state: () => ({ installed: "1", remote: "1", upToDate: true, offline: false, runtime: null, running: false, canPlay: true, message: null, changelog: null }),
    launcher_update_check: () => ({ current: "2.0.34", available: false }),
    api_request: (args) => {
      paths.push(String(args["path"]));
      return { status: 200, body: args["path"] === "/launcher/status" ? '{"players":3}' : "{}" };
    },
  };
  const bridge: ShellBridge = {
    async invoke(command, args) {
      const answer = answers[command];
      if (!answer) throw `no ${command}`;
      return answer(args as Record<string, unknown>);
    },
    listen: async () => () => {},
    subscribe: () => () => {},
    window: { minimize() {}, toggleMaximize() {}, close() {}, startDragging() {} },
    convertFileSrc: (p) => p,
  };
  return { bridge, paths };
}

describe("the home in start-up", () => {
  it.each([
    ["signed in", true],
    ["signed out", false],
  ])("%s: asked once at start, then again on the one-minute timer", async (_name, signedIn) => {
    const { bridge, paths } = scriptedCore(signedIn);
    const page = createPage(createLauncherHost(typedShell(bridge), false), { hash: "", search: "" } as Location);
    const timers: [number, () => unknown][] = [];
    page.every = (ms, fn) => void timers.push([ms, fn]);
    await startUp(page, "");
    await until(() => page.store.get().home !== null, "the home at start");
    const homeAsked = () => paths.filter((p) => p === "/launcher/v2/home").length;
    expect(homeAsked()).toBe(1);

    const minute = timers.filter(([ms]) => ms === 60_000);
    await Promise.all(minute.map(([, fn]) => fn()));
    expect(homeAsked()).toBe(2);
    page.dispose();
  });
});
