// The launcher's own update from the page: one install at a time, whoever starts it.
import { beforeEach, describe, expect, it } from "vitest";
import type { LauncherUpdateCheck } from "../contract";
import { called, kUpToDate, pageHarness } from "../testing/testCore";
import { until } from "../testing/until";
import {
  checkLauncher,
  installLauncherUpdate,
  kAlreadyInstalling,
  kThroughPackageManager,
  offersLauncherInstall,
  updatesThroughPackageManager,
} from "./launcherUpdate";

const h = pageHarness();
const kOffer: LauncherUpdateCheck = { current: "2.0.0", available: true, version: "2.1.0" };
const installs = () => called(h.core, "launcher_update_install").length;
const offered = () => offersLauncherInstall(h.core.page.store.get());

// A command the test answers when it wants: `finish` with an answer, or `fail` with a sentence.
function held<T>() {
  const waiting: { resolve: (v: T) => void; reject: (e: unknown) => void }[] = [];
  return {
    answer: () => new Promise<T>((resolve, reject) => waiting.push({ resolve, reject })),
    waiting: () => waiting.length,
    finish: (value: T) => waiting.shift()?.resolve(value),
    fail: (sentence: string) => waiting.shift()?.reject(sentence),
  };
}

beforeEach(() => {
  h.core.answers["launcher_update_check"] = () => ({ ...kOffer });
});

describe("the launcher update check", () => {
  it.each([
    ["installs at once when asked", true, false, 1],
    ["only stores the answer on the timed check", false, false, 0],
    ["waits while the game runs", true, true, 0],
  ])("%s", async (_name, install, running, expected) => {
    h.core.answers["launcher_update_install"] = () => new Promise(() => {});
    h.core.page.store.update({ client: { ...kUpToDate, running } });
    const checked = checkLauncher(h.core.page, install);
    if (expected) await until(() => installs() === 1, "the install");
    else await checked;
    const s = h.core.page.store.get();
    expect(s.launcherUpdate?.version).toBe("2.1.0");
    expect(installs()).toBe(expected);
    expect(s.launcherUpdating?.message ?? null).toBe(expected ? "Downloading the new launcher" : null);
    // The header offers the update exactly when the page is not installing it.
    expect(offered()).toBe(!expected);
  });

  it("asks whether the game runs when the client state is not known yet, and then offers the update", async () => {
    h.core.answers["client_state"] = () => ({ ...kUpToDate, running: true });
    h.core.page.store.update({ client: null });
    await checkLauncher(h.core.page, true);
    expect(installs()).toBe(0);
    expect(offered()).toBe(true);
  });

  it("counts as installing while it asks whether the game runs, so the header hides the button", async () => {
    const state = held<typeof kUpToDate>();
    h.core.answers["client_state"] = state.answer;
    h.core.answers["launcher_update_install"] = () => new Promise(() => {});
    h.core.page.store.update({ client: null });
    void checkLauncher(h.core.page, true);
    await until(() => state.waiting() === 1, "the client state question");
    expect(h.core.page.store.get().launcherUpdate?.available).toBe(true);
    expect(offered()).toBe(false);
    // A click that still gets through is told, and starts nothing.
    await installLauncherUpdate(h.core.page);
    expect(h.core.page.store.get().toast?.text).toBe(kAlreadyInstalling);
    state.finish({ ...kUpToDate });
    await until(() => installs() === 1, "the page's own install");
    expect(installs()).toBe(1);
  });

  it("a failed install clears the overlay, says why, and offers the update again", async () => {
    h.core.answers["launcher_update_install"] = () => {
      throw "The signature does not match.";
    };
    await checkLauncher(h.core.page, true);
    const s = h.core.page.store.get();
    expect([s.launcherUpdating, s.launcherInstalling, s.toast?.text]).toEqual([null, false, "Launcher update failed: The signature does not match."]);
    expect(offered()).toBe(true);
  });

  it("a check while an install runs starts no second one", async () => {
    h.core.answers["launcher_update_install"] = () => new Promise(() => {});
    void installLauncherUpdate(h.core.page);
    await checkLauncher(h.core.page, true);
    expect(installs()).toBe(1);
  });
});

describe("the player's install", () => {
  it("a second click while one installs says so and starts nothing", async () => {
    const install = held<null>();
    h.core.answers["launcher_update_install"] = install.answer;
    h.core.page.store.update({ launcherUpdate: { ...kOffer } });
    void installLauncherUpdate(h.core.page);
    expect(offered()).toBe(false);
    await installLauncherUpdate(h.core.page);
    expect(h.core.page.store.get().toast?.text).toBe(kAlreadyInstalling);
    expect(installs()).toBe(1);
    // Once that one failed, a click installs again.
    install.fail("The download was cut off.");
    await until(() => !h.core.page.store.get().launcherInstalling, "the failure");
    expect(h.core.page.store.get().toast?.text).toBe("Launcher update failed: The download was cut off.");
    void installLauncherUpdate(h.core.page);
    expect(installs()).toBe(2);
  });
});

describe("a launcher the package manager installed", () => {
  it("is never installed by the page: the check keeps the offer and the page says where to get it", async () => {
    h.core.answers["launcher_update_check"] = () => ({ ...kOffer, packageManager: true });
    h.core.answers["launcher_update_install"] = () => new Promise(() => {});
    h.core.page.store.update({ client: { ...kUpToDate, running: false } });
    await checkLauncher(h.core.page, true);
    const s = h.core.page.store.get();
    expect(s.launcherUpdate?.version).toBe("2.1.0");
    expect(installs()).toBe(0);
    expect(s.launcherInstalling).toBe(false);
    expect(offered()).toBe(false);
    expect(updatesThroughPackageManager(s)).toBe(true);
    expect(kThroughPackageManager).toBe("A new launcher version is available through your package manager.");
  });

  it("says nothing when there is nothing newer", async () => {
    h.core.answers["launcher_update_check"] = () => ({ current: "2.1.0", available: false, packageManager: true });
    await checkLauncher(h.core.page, true);
    expect(updatesThroughPackageManager(h.core.page.store.get())).toBe(false);
    expect(offered()).toBe(false);
  });
});

describe("a launcher build without an update key", () => {
  const kNoKey = "This launcher build has no update signing key, so it cannot install updates.";

  it("neither installs at start nor offers the install, and keeps the reason for the settings screen", async () => {
    h.core.answers["launcher_update_check"] = () => ({ current: "2.0.0", available: false, version: null, notes: null, date: null, error: kNoKey, packageManager: false });
    h.core.answers["launcher_update_install"] = () => new Promise(() => {});
    h.core.page.store.update({ client: { ...kUpToDate, running: false } });
    await checkLauncher(h.core.page, true);
    const s = h.core.page.store.get();
    expect(installs()).toBe(0);
    expect([s.launcherInstalling, s.launcherUpdating]).toEqual([false, null]);
    expect(offered()).toBe(false);
    expect(updatesThroughPackageManager(s)).toBe(false);
    expect(s.launcherUpdate?.error).toBe(kNoKey);
  });
});
