// @vitest-environment happy-dom
// An animated product picture loops its frames, holds its first frame when the system asks
// for reduced motion, and keeps no timer behind a hidden window.
import { render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, expect, it, vi } from "vitest";
import { Frames } from "./ProductPicture";

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

it.each([
  ["loops in full motion", false, ["a.png", "b.png", "c.png", "a.png"]],
  ["holds the first frame in reduced motion", true, ["a.png", "a.png", "a.png", "a.png"]],
])("%s", async (_name, reduced, seen) => {
  vi.useFakeTimers();
  vi.spyOn(window, "matchMedia").mockImplementation(
    () => ({ matches: reduced, addEventListener: () => {}, removeEventListener: () => {} }) as unknown as MediaQueryList,
  );
  const root = document.createElement("div");
  // Delays of 5 are 100 ms each; the loop starts 100 ms after the picture appears.
  await act(() => render(<Frames frames={["a.png", "b.png", "c.png"]} delays={[5, 5, 5]} />, root));
  const shown = [root.querySelector("img")!.getAttribute("src")];
  for (const ms of [200, 100, 100]) {
    await act(() => void vi.advanceTimersByTime(ms));
    shown.push(root.querySelector("img")!.getAttribute("src"));
  }
  render(null, root);
  expect(shown).toEqual(seen);
});

it("holds its frame and keeps no timer behind a hidden window, and goes on when it shows", async () => {
  vi.useFakeTimers();
  vi.spyOn(window, "matchMedia").mockImplementation(
    () => ({ matches: false, addEventListener: () => {}, removeEventListener: () => {} }) as unknown as MediaQueryList,
  );
  let state: DocumentVisibilityState = "visible";
  vi.spyOn(document, "visibilityState", "get").mockImplementation(() => state);
  const turn = (to: DocumentVisibilityState) => {
    state = to;
    return act(() => void document.dispatchEvent(new Event("visibilitychange")));
  };
  const root = document.createElement("div");
  const src = () => root.querySelector("img")!.getAttribute("src");
  await act(() => render(<Frames frames={["a.png", "b.png", "c.png"]} delays={[5, 5, 5]} />, root));
  await act(() => void vi.advanceTimersByTime(200));
  expect(src()).toBe("b.png");
  await turn("hidden");
  expect(vi.getTimerCount()).toBe(0);
  await act(() => void vi.advanceTimersByTime(1000));
  expect(src()).toBe("b.png");
  await turn("visible");
  await act(() => void vi.advanceTimersByTime(100));
  expect(src()).toBe("c.png");
  render(null, root);
  expect(vi.getTimerCount()).toBe(0);
});
