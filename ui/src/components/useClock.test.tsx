// @vitest-environment happy-dom
import { render } from "preact";
import { useState } from "preact/hooks";
import { act } from "preact/test-utils";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { useClock } from "./useClock";

let root: HTMLElement;
let seen: number[];

function Probe() {
  seen.push(useClock(1000));
  return null;
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 0, 1, 12, 0, 0, 250));
  root = document.createElement("div");
  seen = [];
});
afterEach(() => {
  render(null, root);
  vi.useRealTimers();
});

it("ticks on each whole second, so that clocks started apart change together, and stops with its view", async () => {
  await act(() => render(<><Probe /></>, root));
  await act(() => void vi.advanceTimersByTime(749));
  expect(seen.map((t) => t % 1000)).toEqual([250]);
  await act(() => void vi.advanceTimersByTime(1));
  await act(() => void vi.advanceTimersByTime(1000));
  expect(seen.slice(1).map((t) => t % 1000)).toEqual([0, 0]);
  await act(() => render(null, root));
  expect(vi.getTimerCount()).toBe(0);
});

it("keeps one timer for all the clocks of a period, and they change in the same task", async () => {
  const moments: number[][] = [];
  function Pair({ id }: { id: number }) {
    const now = useClock(1000);
    (moments[id] ??= []).push(now);
    return null;
  }
  function Slow() {
    useClock(60_000);
    return null;
  }
  await act(() => render(<><Pair id={0} /><Pair id={1} /><Slow /></>, root));
  expect(vi.getTimerCount()).toBe(2);
  await act(() => void vi.advanceTimersByTime(300));
  await act(() => render(<><Pair id={0} /><Pair id={1} /><Pair id={2} /><Slow /></>, root));
  expect(vi.getTimerCount()).toBe(2);
  for (const step of [450, 1000]) {
    await act(() => void vi.advanceTimersByTime(step));
    // One reading of the time for all three: the same timer woke them.
    expect(moments.map((m) => m.at(-1))).toEqual([Date.now(), Date.now(), Date.now()]);
  }
  await act(() => render(<Slow />, root));
  expect(vi.getTimerCount()).toBe(1);
  await act(() => render(null, root));
  expect(vi.getTimerCount()).toBe(0);
});

it("stops behind a hidden window and shows the time at once when the window shows again", async () => {
  let state: DocumentVisibilityState = "visible";
  const visibility = vi.spyOn(document, "visibilityState", "get").mockImplementation(() => state);
  const turn = async (to: DocumentVisibilityState) => {
    state = to;
    await act(() => void document.dispatchEvent(new Event("visibilitychange")));
  };
  try {
    await act(() => render(<Probe />, root));
    await turn("hidden");
    expect(vi.getTimerCount()).toBe(0);
    await act(() => void vi.advanceTimersByTime(5_000));
    expect(seen).toHaveLength(1);
    await turn("visible");
    expect(seen.at(-1)).toBe(Date.now());
    await act(() => void vi.advanceTimersByTime(1_000 - (Date.now() % 1000)));
    expect(seen.at(-1)! % 1000).toBe(0);
    expect(vi.getTimerCount()).toBe(1);
  } finally {
    visibility.mockRestore();
  }
});

it("holds still at 0: no timer, and the time as it is whenever the view draws for another reason", async () => {
  let redraw = () => {};
  function Still() {
    const [, set] = useState(0);
    redraw = () => set((n) => n + 1);
    seen.push(useClock(0));
    return null;
  }
  await act(() => render(<Still />, root));
  expect(vi.getTimerCount()).toBe(0);
  await act(() => void vi.advanceTimersByTime(2_500));
  expect(seen).toHaveLength(1);
  await act(() => redraw());
  expect(seen.at(-1)).toBe(Date.now());
});
