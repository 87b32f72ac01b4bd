// @vitest-environment happy-dom
import { render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useRef } from "preact/hooks";
import { useBeat } from "./useBeat";

let root: HTMLElement;
let draws: number;
let reduced: boolean;

function Probe({ on }: { on: boolean }) {
  draws += 1;
  const dot = useRef<HTMLSpanElement>(null);
  useBeat(dot, 4, 1000, on);
  return <span ref={dot} />;
}

const show = (on: boolean) => act(() => render(<Probe on={on} />, root));
/** The step the element shows, or null without a mark. */
const last = () => {
  const beat = root.querySelector("span")?.getAttribute("data-beat");
  return beat == null ? null : Number(beat);
};

beforeEach(() => {
  vi.useFakeTimers();
  // A whole number of four-second rounds since the epoch: the round starts at step 0.
  vi.setSystemTime(new Date(Date.UTC(2026, 0, 1, 12, 0, 0)));
  root = document.createElement("div");
  draws = 0;
  reduced = false;
  vi.spyOn(window, "matchMedia").mockImplementation(
    (query: string) => ({ matches: reduced && query.includes("reduce"), addEventListener() {}, removeEventListener() {} }) as unknown as MediaQueryList,
  );
});
afterEach(() => {
  render(null, root);
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("a slow repeating effect's step, marked on its element", () => {
  it("goes round its steps at its own pace, on the wall clock's boundaries", async () => {
    await act(() => void vi.advanceTimersByTime(250));
    await show(true);
    const steps = [last()];
    await act(() => void vi.advanceTimersByTime(749));
    expect(last()).toBe(0);
    await act(() => void vi.advanceTimersByTime(1));
    steps.push(last());
    for (let i = 0; i < 4; i++) {
      await act(() => void vi.advanceTimersByTime(1000));
      steps.push(last());
    }
    expect(steps).toEqual([0, 1, 2, 3, 0, 1]);
    // The steps change the element alone: the view was drawn once.
    expect(draws).toBe(1);
  });

  it.each([
    ["switched off", false, false],
    ["for a player who asked for less motion", true, true],
  ])("leaves no mark and keeps no timer %s", async (_name, on, lessMotion) => {
    reduced = lessMotion;
    await show(on);
    expect(last()).toBeNull();
    expect(vi.getTimerCount()).toBe(0);
  });

  it("holds its step behind a hidden window and takes up the clock's step when the window shows", async () => {
    let state: DocumentVisibilityState = "visible";
    vi.spyOn(document, "visibilityState", "get").mockImplementation(() => state);
    const turn = (to: DocumentVisibilityState) => {
      state = to;
      return act(() => void document.dispatchEvent(new Event("visibilitychange")));
    };
    await show(true);
    await act(() => void vi.advanceTimersByTime(1000));
    await turn("hidden");
    expect(vi.getTimerCount()).toBe(0);
    await act(() => void vi.advanceTimersByTime(2_000));
    expect(last()).toBe(1);
    await turn("visible");
    expect(last()).toBe(3);
    await act(() => void vi.advanceTimersByTime(1000));
    expect(last()).toBe(0);
  });

  it("stops its timer when switched off and when the view goes", async () => {
    await show(true);
    expect(vi.getTimerCount()).toBe(1);
    await show(false);
    expect(last()).toBeNull();
    expect(vi.getTimerCount()).toBe(0);
    await show(true);
    await act(() => render(null, root));
    expect(vi.getTimerCount()).toBe(0);
  });
});
