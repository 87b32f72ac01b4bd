// @vitest-environment happy-dom
// The interface size keys: which presses count, how the size steps, and that each step is
// stored through the settings command while the web view's own zoom is held back.
import { afterEach, describe, expect, it } from "vitest";
import type { Settings } from "../contract";
import { applyInterfaceSize, nextInterfaceSize, sizeKey, type SizeKey } from "../shell/interfaceSize";
import { called, pageHarness } from "../testing/testCore";
import { listenForSizeKeys } from "./interfaceSize";

const press = (key: string, mods: Partial<{ ctrlKey: boolean; altKey: boolean; metaKey: boolean; shiftKey: boolean }> = { ctrlKey: true }) =>
  new KeyboardEvent("keydown", { key, cancelable: true, bubbles: true, ...mods });

describe("the size keys", () => {
  it.each<[string, string, Partial<{ ctrlKey: boolean; altKey: boolean; metaKey: boolean; shiftKey: boolean }>, SizeKey | null]>([
    ["Ctrl + plus", "+", { ctrlKey: true, shiftKey: true }, "larger"],
    ["Ctrl + = (the plus key unshifted)", "=", { ctrlKey: true }, "larger"],
    ["Ctrl + minus", "-", { ctrlKey: true }, "smaller"],
    ["Ctrl + Shift + minus", "_", { ctrlKey: true, shiftKey: true }, "smaller"],
    ["Ctrl + 0", "0", { ctrlKey: true }, "reset"],
    ["plus without Ctrl is typing", "+", {}, null],
    ["AltGr (Ctrl + Alt) is typing", "+", { ctrlKey: true, altKey: true }, null],
    ["the system key is the system's", "0", { ctrlKey: true, metaKey: true }, null],
    ["the keypad's 0 without Num Lock is Insert", "Insert", { ctrlKey: true }, null],
    ["another Ctrl key", "c", { ctrlKey: true }, null],
  ])("%s", (_name, key, mods, expected) => {
    expect(sizeKey(press(key, mods))).toBe(expected);
  });

  it.each<[number, SizeKey, number]>([
    [100, "larger", 110],
    [125, "larger", 150],
    [150, "larger", 150],
    [110, "smaller", 100],
    [90, "smaller", 90],
    [150, "reset", 100],
    // A stored size the page does not offer counts as 100 %.
    [120, "larger", 110],
    [120, "smaller", 90],
  ])("from %d %s gives %d", (from, key, to) => {
    expect(nextInterfaceSize(from, key)).toBe(to);
  });

  it("zooms the root, and clears the zoom at 100 % and for a size not offered", () => {
    const root = document.createElement("div");
    applyInterfaceSize(root, 125);
    expect(root.style.getPropertyValue("zoom")).toBe("1.25");
    applyInterfaceSize(root, 100);
    expect(root.style.getPropertyValue("zoom")).toBe("");
    applyInterfaceSize(root, 150);
    applyInterfaceSize(root, 300);
    expect(root.style.getPropertyValue("zoom")).toBe("");
  });
});

describe("the size keys on the page", () => {
  const h = pageHarness();
  let stop = () => {};
  afterEach(() => stop());
  const sizes = () => called(h.core, "settings_set").map((c) => (c.args["settings"] as Settings).interfaceSize);

  it("steps, stores every step through settings_set and keeps the other settings", async () => {
    h.core.page.store.update({ booted: true, settings: { ...h.core.page.store.get().settings, memoryMb: 4096, interfaceSize: 125 } });
    stop = listenForSizeKeys(h.core.page, document);
    const first = press("=");
    document.dispatchEvent(first);
    await h.core.settled();
    expect(first.defaultPrevented).toBe(true);
    // At the largest size a further press changes and stores nothing.
    document.dispatchEvent(press("+", { ctrlKey: true, shiftKey: true }));
    await h.core.settled();
    document.dispatchEvent(press("0"));
    await h.core.settled();
    expect(sizes()).toEqual([150, 100]);
    expect(h.core.page.store.get().settings).toMatchObject({ interfaceSize: 100, memoryMb: 4096 });
  });

  it("before the settings are known holds the web view's zoom back but stores nothing", async () => {
    stop = listenForSizeKeys(h.core.page, document);
    const early = press("-");
    document.dispatchEvent(early);
    await h.core.settled();
    expect(early.defaultPrevented).toBe(true);
    expect(sizes()).toEqual([]);
  });

  it("lets other keys be", async () => {
    h.core.page.store.update({ booted: true });
    stop = listenForSizeKeys(h.core.page, document);
    const copy = press("c");
    document.dispatchEvent(copy);
    await h.core.settled();
    expect(copy.defaultPrevented).toBe(false);
    expect(sizes()).toEqual([]);
  });
});
