// @vitest-environment happy-dom
import { render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useState } from "preact/hooks";
import { useReducedMotion } from "./useReducedMotion";

let root: HTMLElement;
let seen: boolean[];
let redraw: () => void;
let asked: number;
let listeners: Set<() => void>;
let reduced: boolean;

function Probe() {
  const [, setTick] = useState(0);
  redraw = () => setTick((t) => t + 1);
  seen.push(useReducedMotion());
  return null;
}

beforeEach(() => {
  root = document.createElement("div");
  seen = [];
  asked = 0;
  listeners = new Set();
  reduced = false;
  vi.spyOn(window, "matchMedia").mockImplementation(() => {
    asked++;
    return {
      get matches() {
        return reduced;
      },
      addEventListener: (_: string, fn: () => void) => listeners.add(fn),
      removeEventListener: (_: string, fn: () => void) => listeners.delete(fn),
    } as unknown as MediaQueryList;
  });
});
afterEach(() => {
  render(null, root);
  vi.restoreAllMocks();
});

describe("the system's reduced-motion wish", () => {
  it("is asked once for a component's life however often it redraws, and followed when it changes", async () => {
    await act(() => render(<Probe />, root));
    for (let i = 0; i < 5; i++) await act(() => redraw());
    expect(asked).toBe(1);
    expect(seen.at(-1)).toBe(false);
    reduced = true;
    await act(() => listeners.forEach((fn) => fn()));
    expect(seen.at(-1)).toBe(true);
    await act(() => render(null, root));
    expect(listeners.size).toBe(0);
  });
});
