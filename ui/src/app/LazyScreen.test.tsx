// @vitest-environment happy-dom
import { render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LazyScreen, ScreenCacheContext, type ScreenCache, type ScreenLoader } from "./LazyScreen";
import { until } from "../testing/until";

const Hello = ({ name }: { name: string }) => <p>Hello {name}</p>;
const Other = () => <p>Other</p>;

let root: HTMLElement;
let cache: ScreenCache;

function show(load: ScreenLoader, props: object = {}) {
  return act(() =>
    render(
      <ScreenCacheContext.Provider value={cache}>
        <LazyScreen load={load} props={props} />
      </ScreenCacheContext.Provider>,
      root,
    ),
  );
}

beforeEach(() => {
  root = document.createElement("div");
  document.body.appendChild(root);
  cache = new Map();
});
afterEach(() => {
  render(null, root);
  root.remove();
});

describe("a screen loaded when first opened", () => {
  it("says it is loading, then draws the screen with its props", async () => {
    let done: (c: typeof Hello) => void = () => {};
    const load = vi.fn(() => new Promise<typeof Hello>((resolve) => (done = resolve)));
    await show(load, { name: "Wren" });
    expect(root.textContent).toBe("Loading...");
    await act(async () => done(Hello));
    expect(root.textContent).toBe("Hello Wren");
    expect(load).toHaveBeenCalledOnce();
  });

  it("shows why its code did not load", async () => {
    await show(() => Promise.reject(new Error("Failed to fetch dynamically imported module")));
    await until(() => root.textContent === "Failed to fetch dynamically imported module", "the failure");
    expect(root.querySelector(".loading.red")).not.toBeNull();
  });

  it("draws a screen loaded before at once when the player comes back, and switches between screens", async () => {
    const hello = vi.fn(async () => Hello);
    const other = vi.fn(async () => Other);
    await show(hello, { name: "Ash" });
    await until(() => root.textContent === "Hello Ash", "the first screen");
    await show(other);
    await until(() => root.textContent === "Other", "the second screen");
    await show(hello, { name: "Ash" });
    expect(root.textContent).toBe("Hello Ash");
    expect(hello).toHaveBeenCalledOnce();
    expect(other).toHaveBeenCalledOnce();
  });
});
