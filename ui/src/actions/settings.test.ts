// A settings change the host could not store: the player is told, and the screen shows
// what is stored again, so the next start holds no surprise.
import { describe, expect, it } from "vitest";
import type { Settings } from "../contract";
import { called, pageHarness } from "../testing/testCore";
import { saveSettings } from "./settings";

const h = pageHarness();
const kStored: Settings = { graphics: "hd", memoryMb: 2048, channel: "stable", closeOnPlay: false, look: "modern", downloadLimitKiB: 0, interfaceSize: 100 };

describe("a settings save that fails", () => {
  it.each([
    ["the stored record comes back", () => kStored, kStored],
    ["the record from before, when the stored one cannot be read either", () => Promise.reject("Unreadable."), { ...kStored, memoryMb: 3072 }],
  ])("%s", async (_name, stored, shown) => {
    h.core.page.store.update({ settings: { ...kStored, memoryMb: 3072 } });
    h.core.answers["settings_set"] = () => {
      throw "The disk is full.";
    };
    h.core.answers["settings_get"] = stored;
    await saveSettings(h.core.page, { closeOnPlay: true });
    expect(h.core.page.store.get().toast?.text).toBe("Couldn't save your settings: The disk is full.");
    expect(h.core.page.store.get().settings).toEqual(shown);
  });

  it("a channel that was not saved does not reload the client state", async () => {
    h.core.answers["settings_set"] = () => {
      throw "Read-only home.";
    };
    h.core.answers["settings_get"] = () => kStored;
    await saveSettings(h.core.page, { channel: "beta" });
    expect(h.core.page.store.get().settings.channel).toBe("stable");
    expect(called(h.core, "client_state")).toHaveLength(0);
  });

  it("a save that works shows no toast and keeps the new value", async () => {
    await saveSettings(h.core.page, { memoryMb: 1024 });
    expect(h.core.page.store.get().toast).toBeNull();
    expect(h.core.page.store.get().settings.memoryMb).toBe(1024);
  });
});
