import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createStore, sameOr } from "./store";
import { createToaster, kToastMs } from "./toast";

describe("page state store", () => {
  it("merges fields and tells listeners once per turn", async () => {
    const store = createStore({ a: 1, b: "x", c: true });
    const seen: unknown[] = [];
    store.subscribe((s) => seen.push(s));
    store.update({ a: 2 });
    store.update({ b: "y" });
    expect(store.get()).toEqual({ a: 2, b: "y", c: true });
    expect(seen).toHaveLength(0);
    await Promise.resolve();
    expect(seen).toEqual([{ a: 2, b: "y", c: true }]);
    store.update({ c: false });
    await Promise.resolve();
    expect(seen).toHaveLength(2);
  });

  it("tells no one of an update that changes nothing, and keeps an unchanged answer's old value", async () => {
    const first = { state: "online", players: 12 };
    const store = createStore({ server: first, n: 1 });
    const listener = vi.fn();
    store.subscribe(listener);
    store.update({ n: 1, server: sameOr(store.get().server, { state: "online", players: 12 }) });
    await Promise.resolve();
    expect(listener).not.toHaveBeenCalled();
    expect(store.get().server).toBe(first);
    store.update({ server: sameOr(store.get().server, { state: "online", players: 13 }) });
    await Promise.resolve();
    expect([listener.mock.calls.length, store.get().server.players]).toEqual([1, 13]);
  });

  it("stops telling a listener that unsubscribed", async () => {
    const store = createStore({ a: 1 });
    const listener = vi.fn();
    const stop = store.subscribe(listener);
    stop();
    store.update({ a: 2 });
    await Promise.resolve();
    expect(listener).not.toHaveBeenCalled();
  });
});

describe("toast", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const text = (store: ReturnType<typeof createStore<{ toast: { text: string } | null }>>) => store.get().toast?.text ?? null;

  it("goes away 4 seconds after it was shown", () => {
    const store = createStore<{ toast: { text: string; serial: number } | null }>({ toast: null });
    const toaster = createToaster(store);
    toaster.show("Saved.");
    vi.advanceTimersByTime(kToastMs - 1);
    expect(text(store)).toBe("Saved.");
    vi.advanceTimersByTime(1);
    expect(text(store)).toBeNull();
  });

  it("a second toast within 4 seconds replaces the first and stays 4 seconds", () => {
    const store = createStore<{ toast: { text: string; serial: number } | null }>({ toast: null });
    const toaster = createToaster(store);
    toaster.show("First");
    vi.advanceTimersByTime(3000);
    toaster.show("Second");
    expect(text(store)).toBe("Second");
    vi.advanceTimersByTime(3999);
    expect(text(store)).toBe("Second");
    vi.advanceTimersByTime(1);
    expect(text(store)).toBeNull();
  });

  it("tells the same line shown twice apart", () => {
    const store = createStore<{ toast: { text: string; serial: number } | null }>({ toast: null });
    const toaster = createToaster(store);
    toaster.show("Again");
    const first = store.get().toast?.serial;
    toaster.show("Again");
    expect(store.get().toast?.serial).not.toBe(first);
  });
});
