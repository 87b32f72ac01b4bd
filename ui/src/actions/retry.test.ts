// A network that fails and comes back, on fake timers: the page's loads try again with a
// growing pause or at once when the server answers again, the world status says only that
// the server cannot be reached, and a failed update runs again by itself.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ClientState } from "../contract";
import { called, corePage, kUpToDate, type Api, type Core } from "../testing/testCore";
import { loadAccountData, loadProfiles } from "./account";
import { loadClientState, onClientExit, startGame, updateAtStart, updateClient, askPlay } from "./client";
import { loadHome } from "./home";
import { loadStore } from "./store";
import { retryPause } from "./retry";
import { pollWorld } from "./server";

let core: Core;
/** The network: while false every API call fails as a cut cable does. */
let up: boolean;
/** Answers by "METHOD /path"; a missing one is a 500. */
let routes: Record<string, () => { status: number; body: unknown }>;
let asked: string[];

const kAccount = { id: 42, username: "Wren", avatar_url: null, type: "vexmoor" };
const kProfiles = { discord: kAccount, profiles: [{ login_username: "ash", display_name: "Ash" }], tokens: 120 };
const ok = (body: unknown) => () => ({ status: 200, body });

beforeEach(() => {
  vi.useFakeTimers();
  up = true;
  asked = [];
  routes = {
    "GET /launcher/status": ok({ players: 12 }),
    "GET /auth/profiles": ok(kProfiles),
    "GET /auth/v2/creator-code": ok({ eligible: false }),
    "GET /launcher/v2/home": ok({ news: [] }),
  };
  core = corePage({ base: "http://127.0.0.1:9" } as Api);
  core.answers["api_request"] = async (args) => {
    const { method, path } = args as { method: string; path: string };
    asked.push(`${method} ${path}`);
    if (!up) throw "Couldn't connect to server";
    const route = routes[`${method} ${path}`];
    const answer = route ? route() : { status: 500, body: { error: "Not here." } };
    return { status: answer.status, body: JSON.stringify(answer.body) };
  };
  core.page.store.update({ session: { signedIn: true, username: "Wren", avatarUrl: null, lastProfile: null } });
});

afterEach(() => {
  core.page.dispose();
  vi.useRealTimers();
});

const state = () => core.page.store.get();
const times = (what: string) => asked.filter((a) => a === what).length;
const settle = () => vi.advanceTimersByTimeAsync(0);

describe("the pause between tries", () => {
  it("doubles from 2 s and stops growing at a minute", () => {
    expect([1, 2, 3, 4, 5, 6, 7, 20].map(retryPause)).toEqual([2_000, 4_000, 8_000, 16_000, 32_000, 60_000, 60_000, 60_000]);
  });
});

describe("the characters and balance after a failed load", () => {
  it("say they failed, then try again after 2, 4, 8 ... seconds until the server answers", async () => {
    up = false;
    await loadProfiles(core.page);
    expect(state().profilesLoad).toBe("failed");
    expect(state().account).toBeNull();
    // When each try is asked, counted from the first failure.
    const at: number[] = [];
    let clock = 0;
    while (at.length < 6) {
      await vi.advanceTimersByTimeAsync(1_000);
      clock += 1_000;
      if (times("GET /auth/profiles") > at.length + 1) at.push(clock);
    }
    expect(at).toEqual([2_000, 6_000, 14_000, 30_000, 62_000, 122_000]);
    up = true;
    await vi.advanceTimersByTimeAsync(60_000);
    expect(state().profilesLoad).toBe("loaded");
    expect([state().account?.type, state().profile, state().tokens]).toEqual(["vexmoor", "ash", 120]);
    // Loaded: nothing more is asked.
    const total = times("GET /auth/profiles");
    await vi.advanceTimersByTimeAsync(10 * 60_000);
    expect(times("GET /auth/profiles")).toBe(total);
  });

  it("try again at once when any other call finds the server again", async () => {
    up = false;
    await loadAccountData(core.page);
    // Many failures in: the next try is a minute away.
    await vi.advanceTimersByTimeAsync(3 * 60_000);
    expect(state().profilesLoad).toBe("failed");
    const before = times("GET /auth/profiles");
    up = true;
    await core.page.api.status();
    await settle();
    expect(times("GET /auth/profiles")).toBe(before + 1);
    expect(state().profilesLoad).toBe("loaded");
    // The creator code question waited for the account.
    expect(times("GET /auth/v2/creator-code")).toBe(1);
  });

  it("a balance that fails to load after the characters came keeps them and tries the balance again", async () => {
    routes["GET /auth/profiles"] = ok({ discord: kAccount, profiles: [] });
    let walletUp = false;
    routes["GET /auth/v2/wallet"] = () => (walletUp ? { status: 200, body: { tokens: 75 } } : { status: 503, body: { error: "Busy." } });
    await loadProfiles(core.page);
    expect([state().profilesLoad, state().tokens]).toEqual(["loaded", null]);
    walletUp = true;
    await vi.advanceTimersByTimeAsync(2_000);
    expect(state().tokens).toBe(75);
  });

  it("a 401 ends the session and tries nothing again", async () => {
    routes["GET /auth/profiles"] = () => ({ status: 401, body: { error: "Sign in again." } });
    await loadProfiles(core.page);
    expect(state().session.signedIn).toBe(false);
    await vi.advanceTimersByTimeAsync(5 * 60_000);
    expect(times("GET /auth/profiles")).toBe(1);
  });

  it("stop trying once the player signs out", async () => {
    up = false;
    await loadProfiles(core.page);
    core.page.store.update({ session: { signedIn: false, username: null, avatarUrl: null, lastProfile: null } });
    up = true;
    await vi.advanceTimersByTimeAsync(5 * 60_000);
    expect(times("GET /auth/profiles")).toBe(1);
  });
});

describe("the home and the store after a failed load", () => {
  it("the home tries again by itself", async () => {
    up = false;
    await loadHome(core.page);
    expect(state().home?.news).toEqual([]);
    up = true;
    await vi.advanceTimersByTimeAsync(2_000);
    expect(times("GET /launcher/v2/home")).toBe(2);
    expect(state().retries).toEqual({});
  });

  it("the store tries again by itself", async () => {
    routes["GET /launcher/v2/store"] = ok({ categories: [], products: [] });
    up = false;
    await loadStore(core.page);
    expect(state().storeError).toBe("Couldn't connect to server");
    up = true;
    await vi.advanceTimersByTimeAsync(2_000);
    expect([state().storeError, state().store?.products]).toEqual([null, []]);
    expect(state().retries).toEqual({});
  });
});

const offline: ClientState = { ...kUpToDate, installed: "5.1", remote: null, upToDate: false, offline: true, message: "Couldn't reach the update server." };
const behind: ClientState = { ...kUpToDate, installed: "5.1", remote: "5.2", upToDate: false };

describe("the world status", () => {
  it("reads the client again when the world comes back, and updates it as at start", async () => {
    up = false;
    core.answers["client_state"] = () => (up ? behind : offline);
    core.answers["client_update"] = () => kUpToDate;
    pollWorld(core.page);
    await loadClientState(core.page);
    updateAtStart(core.page);
    await settle();
    expect(state().server.state).toBe("down");
    expect(called(core, "client_update")).toHaveLength(0);
    up = true;
    await vi.advanceTimersByTimeAsync(5_000);
    expect(state().server.state).toBe("online");
    expect(called(core, "client_state")).toHaveLength(2);
    expect(called(core, "client_update")).toHaveLength(1);
    expect(state().client).toEqual(kUpToDate);
  });

  it("a new poll replaces the running one", async () => {
    pollWorld(core.page);
    pollWorld(core.page);
    await vi.advanceTimersByTimeAsync(60_000);
    // Two asks at the start, then one poll: every 30 s.
    expect(times("GET /launcher/status")).toBe(4);
  });

  it("sleeps between asks while online, and asks within 5 s when the world is found down elsewhere", async () => {
    const later = core.page.later;
    let waits = 0;
    core.page.later = (ms, fn) => {
      waits += 1;
      later(ms, fn);
    };
    pollWorld(core.page);
    await vi.advanceTimersByTimeAsync(90_000);
    // One wait per ask: nothing wakes in between to look whether one is due.
    expect([times("GET /launcher/status"), waits]).toEqual([4, 4]);
    core.page.store.update({ server: { state: "down", players: 0, rebootSeconds: -1 } });
    await vi.advanceTimersByTimeAsync(4_999);
    expect(times("GET /launcher/status")).toBe(4);
    await vi.advanceTimersByTimeAsync(1);
    expect([times("GET /launcher/status"), state().server.state]).toEqual([5, "online"]);
  });
});

describe("a client update that fails", () => {
  beforeEach(() => {
    core.answers["client_state"] = () => ({ ...behind, installed: null, canPlay: false });
  });

  it("offers to try again and runs again by itself when the server answers again", async () => {
    let works = false;
    core.answers["client_update"] = () => {
      if (!works) throw "Couldn't connect to server";
      return kUpToDate;
    };
    pollWorld(core.page);
    await settle();
    up = false;
    await updateClient(core.page);
    await settle();
    expect([state().status, state().updateFailed]).toEqual(["Update failed: Couldn't connect to server", true]);
    // The failure asks the world at once: the server is not reachable.
    expect(state().server.state).toBe("down");
    await vi.advanceTimersByTimeAsync(30_000);
    expect(called(core, "client_update")).toHaveLength(1);
    up = true;
    works = true;
    await vi.advanceTimersByTimeAsync(5_000);
    expect(called(core, "client_update")).toHaveLength(2);
    expect([state().updateFailed, state().status, state().client]).toEqual([false, "Client up to date", kUpToDate]);
  });

  it("a start of the game, which installs first, leaves nothing to retry", async () => {
    core.answers["client_update"] = () => {
      throw "Downloaded file failed the integrity check (sha256 mismatch).";
    };
    core.answers["play"] = () => null;
    await updateClient(core.page);
    expect(state().updateFailed).toBe(true);
    await startGame(core.page);
    expect([state().updateFailed, state().status]).toEqual([false, "Started."]);
  });

  it("does not run again by itself when the server answered all along", async () => {
    core.answers["client_update"] = () => {
      throw "Downloaded file failed the integrity check (sha256 mismatch).";
    };
    pollWorld(core.page);
    await updateClient(core.page);
    await vi.advanceTimersByTimeAsync(5 * 60_000);
    expect(called(core, "client_update")).toHaveLength(1);
    expect(state().updateFailed).toBe(true);
  });
});

describe("Play while the game runs", () => {
  const running: ClientState = { ...kUpToDate, running: true };

  it("asks before a second start, and starts only when the player says so", () => {
    core.page.store.update({ client: running });
    let chosen = 0;
    askPlay(core.page, () => (chosen += 1));
    const dialog = state().dialog;
    expect([dialog?.body, dialog?.confirm, chosen]).toEqual(["The game is already running. Start another one?", "Start another", 0]);
    dialog?.onCancel?.();
    expect(chosen).toBe(0);
    dialog?.onConfirm?.("", null);
    expect(chosen).toBe(1);
  });

  it("goes straight on when no game runs", () => {
    core.page.store.update({ client: kUpToDate });
    let chosen = 0;
    askPlay(core.page, () => (chosen += 1));
    expect([chosen, state().dialog]).toEqual([1, null]);
  });

  it('"Started." leaves the line when the game exits; another sentence stays', async () => {
    core.answers["play"] = () => null;
    core.answers["client_state"] = () => running;
    await startGame(core.page);
    expect(state().status).toBe("Started.");
    core.answers["client_state"] = () => kUpToDate;
    onClientExit(core.page);
    await settle();
    expect([state().status, state().client?.running]).toEqual([null, false]);
    core.page.store.update({ status: "Update failed: Disk full." });
    onClientExit(core.page);
    expect(state().status).toBe("Update failed: Disk full.");
  });
});
