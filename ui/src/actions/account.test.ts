// What the page does around the account and the game, on a launcher host whose
// API calls reach a real HTTP server on 127.0.0.1.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import type { Settings } from "../contract";
import { afterAccountCall, askCreatorCode, loadProfiles, signOut } from "./account/account";
import { kDeviceTrustKey, storeDeviceTrust } from "./account/deviceTrust";
import { checkLauncher, onClientExit, saveSettings, startGame, updateClient } from "./play/actions";
import { called, corePage, kUpToDate, startApi, type Api, type Core } from "./testCore";

let api: Api;
let core: Core;
const tick = () => new Promise((r) => setTimeout(r, 20));
async function until(check: () => boolean) {
  for (let i = 0; i < 100 && !check(); i++) await tick();
}
// What the dialog does on a press: closes, then runs the action.
function press(which: "onConfirm" | "onCancel", input = "") {
  const dialog = core.page.store.get().dialog;
  core.page.closeDialog();
  if (which === "onConfirm") dialog?.onConfirm?.(input, null);
  else dialog?.onCancel?.();
}

beforeAll(async () => {
  api = await startApi();
});
afterAll(async () => {
  await api.close();
});
beforeEach(() => {
  api.routes.clear();
  api.hits.length = 0;
  core = corePage(api);
  core.page.store.update({ session: { signedIn: true, username: "Wren", avatarUrl: null, lastProfile: null } });
});
afterEach(() => core.page.dispose());

const character = (login: string) => ({ login_username: login, display_name: login.toUpperCase(), account_id: 7 });
const kAccount = { id: 42, username: "Wren", avatar_url: null, type: "vexmoor" };

describe("loading the account's characters and balance", () => {
  it.each([
    ["the current choice", "bran", null, "bran"],
    ["else the last character of the session", null, "cole", "cole"],
    ["else the first", "gone", "gone-too", "ash"],
  ])("chooses %s", async (_name, current, last, chosen) => {
    api.routes.set("GET /auth/profiles", () => ({ json: { discord: kAccount, profiles: ["ash", "bran", "cole"].map(character), tokens: 5 } }));
    const s = core.page.store.get();
    core.page.store.update({ profile: current, session: { ...s.session, lastProfile: last } });
    await loadProfiles(core.page);
    expect(core.page.store.get().profile).toBe(chosen);
    expect(core.page.store.get().account).toEqual(kAccount);
  });

  it("chooses none when there are no characters", async () => {
    api.routes.set("GET /auth/profiles", () => ({ json: { discord: kAccount, profiles: [], tokens: 5 } }));
    core.page.store.update({ profile: "old" });
    await loadProfiles(core.page);
    expect(core.page.store.get().profile).toBeNull();
  });

  it.each([
    ["an answer with tokens asks no wallet", { tokens: 9, paid_tokens: 4 }, null, 9, 4, 0],
    ["tokens without paid tokens keeps the paid ones", { tokens: 9 }, null, 9, 2, 0],
    ["no tokens: one wallet call", {}, { status: 200, json: { tokens: 30, paid_tokens: 20 } }, 30, 20, 1],
    ["a wallet without paid tokens keeps them", {}, { status: 200, json: { tokens: 30 } }, 30, 2, 1],
    ["a missing wallet leaves the balance as it was", {}, { status: 404, text: "Not Found" }, 1, 2, 1],
    ["a failing wallet leaves it too", {}, { status: 500, json: { error: "Wallet down." } }, 1, 2, 1],
  ])("%s", async (_name, balance, wallet, tokens, paid, walletCalls) => {
    api.routes.set("GET /auth/profiles", () => ({ json: { discord: kAccount, profiles: [], ...balance } }));
    if (wallet) api.routes.set("GET /auth/v2/wallet", () => wallet);
    core.page.store.update({ tokens: 1, paidTokens: 2 });
    await loadProfiles(core.page);
    expect([core.page.store.get().tokens, core.page.store.get().paidTokens]).toEqual([tokens, paid]);
    expect(api.hits.filter((h) => h.path === "/auth/v2/wallet")).toHaveLength(walletCalls);
  });

  it.each([
    ["the profiles", { status: 401, json: { error: "Sign in again." } }, null],
    ["the wallet", { status: 200, json: { discord: kAccount, profiles: [] } }, { status: 401, json: { error: "Sign in again." } }],
  ])("a 401 of %s ends the session", async (_name, profiles, wallet) => {
    api.routes.set("GET /auth/profiles", () => profiles);
    if (wallet) api.routes.set("GET /auth/v2/wallet", () => wallet);
    await loadProfiles(core.page);
    expect(core.page.store.get().session.signedIn).toBe(false);
    expect(called(core, "sign_out")).toHaveLength(1);
  });

  it("other profile errors are ignored", async () => {
    api.routes.set("GET /auth/profiles", () => ({ status: 500, json: { error: "Busy." } }));
    core.page.store.update({ tokens: 3 });
    await loadProfiles(core.page);
    expect(core.page.store.get().session.signedIn).toBe(true);
    expect(core.page.store.get().tokens).toBe(3);
  });
});

describe("the creator code question", () => {
  beforeEach(() => core.page.store.update({ account: { ...kAccount } }));

  it("comes once per account on this computer, even after Skip", async () => {
    api.routes.set("GET /auth/v2/creator-code", () => ({ json: { eligible: true, until: null, code: null } }));
    await askCreatorCode(core.page);
    const dialog = core.page.store.get().dialog;
    expect(dialog?.title).toBe("Got a creator code?");
    expect(core.page.local.get("vexmoor.creatorAsked.42")).toBe("1");
    press("onCancel");
    await askCreatorCode(core.page);
    expect(core.page.store.get().dialog).toBeNull();
    expect(api.hits.filter((h) => h.path === "/auth/v2/creator-code")).toHaveLength(1);
    // Another account on the same computer is asked.
    core.page.store.update({ account: { ...kAccount, id: 43 } });
    await askCreatorCode(core.page);
    expect(core.page.store.get().dialog?.title).toBe("Got a creator code?");
  });

  it.each([
    ["not eligible", { json: { eligible: false } }],
    ["an absent feature", { status: 404, text: "Not Found" }],
    ["an error", { status: 500, json: { error: "Down." } }],
  ])("stays silent when %s", async (_name, answer) => {
    api.routes.set("GET /auth/v2/creator-code", () => answer);
    await askCreatorCode(core.page);
    expect(core.page.store.get().dialog).toBeNull();
  });

  it("sends the trimmed code, toasts the answer, and asks again with the failure", async () => {
    api.routes.set("GET /auth/v2/creator-code", () => ({ json: { eligible: true } }));
    api.routes.set("POST /auth/v2/creator-code", (body) =>
      (body as { code: string }).code === "EMBER" ? { json: {} } : { status: 400, json: { error: "there is no creator with that code" } },
    );
    await askCreatorCode(core.page);
    press("onConfirm", "  NOPE ");
    await until(() => core.page.store.get().dialog !== null);
    expect(core.page.store.get().dialog?.body.startsWith("There is no creator with that code.\n\nDid a streamer")).toBe(true);
    press("onConfirm", " EMBER ");
    await until(() => core.page.store.get().toast !== null);
    expect(core.page.store.get().toast?.text).toBe("Creator code added.");
    expect(api.hits.filter((h) => h.method === "POST").map((h) => h.body)).toEqual([{ code: "NOPE" }, { code: "EMBER" }]);
  });

  it("waits for an open dialog to close", async () => {
    api.routes.set("GET /auth/v2/creator-code", () => ({ json: { eligible: true } }));
    core.page.openDialog({ title: "Secure your account", body: "" });
    const asked = askCreatorCode(core.page);
    await tick();
    expect(core.page.store.get().dialog?.title).toBe("Secure your account");
    core.page.closeDialog();
    await asked;
    expect(core.page.store.get().dialog?.title).toBe("Got a creator code?");
  });
});

describe("after an account call", () => {
  beforeEach(() => {
    api.routes.set("GET /auth/profiles", () => ({ json: { discord: kAccount, profiles: [], tokens: 0 } }));
    api.routes.set("GET /auth/v2/creator-code", () => ({ json: { eligible: false } }));
  });

  it("stores the device trust for the account and asks to secure an unprotected account", async () => {
    await afterAccountCall(core.page, { account: kAccount, device_trust: "trust-1", twofa_enabled: false });
    expect(JSON.parse(core.page.local.get(kDeviceTrustKey) ?? "null")).toEqual({ owner: 42, token: "trust-1" });
    expect(core.page.store.get().session).toMatchObject({ signedIn: true, username: "Wren" });
    const dialog = core.page.store.get().dialog;
    expect(dialog?.title).toBe("Secure your account");
    dialog?.onConfirm?.("", null);
    expect(core.page.store.get().route).toBe("/settings");
  });

  it("goes on to the game when two-factor is already on", async () => {
    await afterAccountCall(core.page, { account: kAccount, twofa_enabled: true });
    expect(core.page.store.get().dialog).toBeNull();
  });

  it("does nothing without an account in the answer", async () => {
    await afterAccountCall(core.page, { twofa_required: true });
    expect(called(core, "session_get")).toHaveLength(0);
    expect(api.hits).toHaveLength(0);
  });
});

describe("signing out", () => {
  it("forgets the account and goes home", async () => {
    core.page.store.update({ account: { ...kAccount }, profiles: [character("ash")], profile: "ash", tokens: 5, paidTokens: 1, store: {}, myShop: {}, route: "/store/tokens" });
    await signOut(core.page);
    const s = core.page.store.get();
    expect([s.session.signedIn, s.account, s.profiles, s.profile, s.tokens, s.paidTokens, s.store, s.myShop, s.route]).toEqual([
      false, null, [], null, null, null, null, null, "/home",
    ]);
    expect(called(core, "sign_out")).toHaveLength(1);
  });
});

describe("starting the game", () => {
  const playRequest = () => (called(core, "play")[0]?.args as { req: Record<string, unknown> }).req;

  it.each([
    ["sends this account's device trust", 42, "t-42"],
    ["but not another account's", 99, undefined],
  ])("%s", async (_name, owner, sent) => {
    core.answers["play"] = () => null;
    core.page.store.update({ account: { ...kAccount } });
    storeDeviceTrust(core.page.local, owner, `t-${owner}`);
    await startGame(core.page);
    expect(playRequest()).toEqual({ displayName: "Wren", passwordLogin: false, ...(sent ? { deviceTrust: sent } : {}) });
  });

  it.each([
    ["a start minimises with closeOnPlay", true, true, "Started.", 1],
    ["a start without it keeps the window", false, true, "Started.", 0],
    ["a failed start never minimises", true, false, "No Java runtime was found.", 0],
  ])("%s", async (_name, closeOnPlay, works, status, minimised) => {
    core.answers["play"] = () => {
      if (!works) throw "No Java runtime was found.";
      return null;
    };
    core.page.store.update({ settings: { ...core.page.store.get().settings, closeOnPlay }, progress: { task: "client", phase: "download", file: null, done: 1, total: 2, message: "x" } });
    await startGame(core.page);
    const s = core.page.store.get();
    expect([s.status, s.busy, s.progress, core.minimised]).toEqual([status, null, null, minimised]);
    expect(called(core, "client_state")).toHaveLength(1);
  });

  it("does nothing while an update runs", async () => {
    core.page.store.update({ busy: "update" });
    await startGame(core.page);
    expect(called(core, "play")).toHaveLength(0);
  });
});

describe("updating the client", () => {
  it("while the game runs only says so", async () => {
    core.page.store.update({ client: { ...kUpToDate, running: true }, status: null });
    await updateClient(core.page);
    expect(core.page.store.get().status).toBe("Close the game client first, then press Update.");
    expect(core.calls).toHaveLength(0);
  });

  it.each([
    ["up to date", () => ({ ...kUpToDate }), "Client up to date", 0],
    ["repaired but behind says the core's message", () => ({ ...kUpToDate, upToDate: false, message: "Version 5.3 is on its way." }), "Version 5.3 is on its way.", 0],
    [
      "a failure reloads the client state",
      () => {
        throw "The download broke off.";
      },
      "Update failed: The download broke off.",
      1,
    ],
  ])("%s", async (_name, answer, status, reloads) => {
    core.answers["client_update"] = answer;
    await updateClient(core.page);
    const s = core.page.store.get();
    expect([s.status, s.busy, s.progress]).toEqual([status, null, null]);
    expect(called(core, "client_state")).toHaveLength(reloads);
  });

  it("reloads the client state and the characters when the game exits", async () => {
    api.routes.set("GET /auth/profiles", () => ({ json: { discord: kAccount, profiles: [character("ash")], tokens: 1 } }));
    onClientExit(core.page);
    await until(() => core.page.store.get().profiles.length > 0);
    expect(called(core, "client_state")).toHaveLength(1);
    expect(core.page.store.get().profiles).toHaveLength(1);
  });
});

describe("settings changes", () => {
  it.each([
    ["the channel reloads the client state", { channel: "beta" }, 1],
    ["the memory does not", { memoryMb: 1536 }, 0],
  ])("%s", async (_name, patch: Partial<Settings>, reloads) => {
    core.page.store.update({ settings: { ...core.page.store.get().settings, look: "odd-stored-value" } });
    await saveSettings(core.page, patch);
    const saved = (called(core, "settings_set")[0]?.args as { settings: Settings }).settings;
    // The whole record goes, including a stored value no control offers.
    expect(saved).toMatchObject({ ...patch, look: "odd-stored-value" });
    expect(called(core, "client_state")).toHaveLength(reloads);
  });

  it.each([
    ["a channel change drops the sentence about the old build", { channel: "beta" }, null, null],
    ["other changes keep it", { memoryMb: 1536 }, null, "Client up to date"],
    ["a running task keeps its sentence", { channel: "beta" }, "update", "Client up to date"],
  ] as const)("%s", async (_name, patch: Partial<Settings>, busy, status) => {
    core.page.store.update({ status: "Client up to date", busy });
    await saveSettings(core.page, patch);
    expect(core.page.store.get().status).toBe(status);
  });

  it("a failed save keeps the chosen value on screen", async () => {
    core.answers["settings_set"] = () => {
      throw "Disk full.";
    };
    await saveSettings(core.page, { closeOnPlay: true });
    expect(core.page.store.get().settings.closeOnPlay).toBe(true);
  });
});

describe("the launcher's own update", () => {
  it.each([
    ["installs at once when asked", true, false, 1],
    ["only stores the answer on the timed check", false, false, 0],
    ["waits while the game runs", true, true, 0],
  ])("%s", async (_name, install, running, installs) => {
    core.answers["launcher_update_check"] = () => ({ current: "2.0.0", available: true, version: "2.1.0" });
    core.answers["launcher_update_install"] = () => new Promise(() => {});
    core.page.store.update({ client: { ...kUpToDate, running } });
    void checkLauncher(core.page, install);
    await tick();
    expect(core.page.store.get().launcherUpdate?.version).toBe("2.1.0");
    expect(called(core, "launcher_update_install")).toHaveLength(installs);
    if (installs) expect(core.page.store.get().launcherUpdating?.message).toBe("Downloading the new launcher");
  });

  it("asks whether the game runs when the client state is not known yet", async () => {
    core.answers["launcher_update_check"] = () => ({ current: "2.0.0", available: true, version: "2.1.0" });
    core.answers["client_state"] = () => ({ ...kUpToDate, running: true });
    core.page.store.update({ client: null });
    await checkLauncher(core.page, true);
    expect(called(core, "launcher_update_install")).toHaveLength(0);
  });

  it("a failed install clears the overlay and says why", async () => {
    core.answers["launcher_update_check"] = () => ({ current: "2.0.0", available: true, version: "2.1.0" });
    core.answers["launcher_update_install"] = () => {
      throw "The signature does not match.";
    };
    await checkLauncher(core.page, true);
    expect(core.page.store.get().launcherUpdating).toBeNull();
    expect(core.page.store.get().toast?.text).toBe("Launcher update failed: The signature does not match.");
  });
});
