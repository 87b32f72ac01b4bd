// @vitest-environment happy-dom
// An animated product picture loops its frames, and holds its first frame when the
// system asks for reduced motion.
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
