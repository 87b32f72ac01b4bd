// @vitest-environment happy-dom
// A list of buttons as one Tab stop that the arrows walk.
import { render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, describe, expect, it } from "vitest";
import { rovingTarget, useRovingFocus } from "./useRovingFocus";

describe("where the keys move the focus", () => {
  it.each<[string, number, number | null]>([
    ["ArrowDown", 1, 2],
    ["ArrowRight", 1, 2],
    ["ArrowDown", 3, 0],
    ["ArrowUp", 1, 0],
    ["ArrowLeft", 0, 3],
    ["Home", 2, 0],
    ["End", 0, 3],
    ["Enter", 1, null],
    ["a", 1, null],
  ])("%s from %d of 4", (key, at, to) => {
    expect(rovingTarget(key, at, 4)).toBe(to);
  });
});

function List({ chosen, disabled = -1 }: { chosen: number; disabled?: number }) {
  const roving = useRovingFocus<HTMLDivElement>();
  return (
    <div {...roving}>
      <h3>Heading</h3>
      {["A", "B", "C", "D"].map((name, i) => (
        <button key={name} class={i === chosen ? "selected" : ""} disabled={i === disabled}>
          {name}
        </button>
      ))}
    </div>
  );
}

describe("a roving list", () => {
  const root = document.createElement("div");
  document.body.appendChild(root);
  afterEach(() => render(null, root));
  const stops = () => [...root.querySelectorAll("button")].filter((b) => !b.disabled && b.tabIndex === 0).map((b) => b.textContent);
  const focused = () => document.activeElement?.textContent;
  const key = (key: string) => act(() => void document.activeElement!.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true })));

  it("is one Tab stop, at the chosen button, else the first", async () => {
    await act(() => render(<List chosen={2} />, root));
    expect(stops()).toEqual(["C"]);
    await act(() => render(<List chosen={-1} />, root));
    expect(stops()).toEqual(["A"]);
  });

  it("walks with the arrows over headings and past disabled buttons, and Tab comes back where it left", async () => {
    await act(() => render(<List chosen={0} disabled={2} />, root));
    await act(() => root.querySelector("button")!.focus());
    await key("ArrowDown");
    expect(focused()).toBe("B");
    await key("ArrowDown");
    expect(focused()).toBe("D");
    await key("ArrowDown");
    expect(focused()).toBe("A");
    await key("End");
    expect(focused()).toBe("D");
    expect(stops()).toEqual(["D"]);
    // A new drawing keeps the stop where the focus is.
    await act(() => render(<List chosen={1} disabled={2} />, root));
    expect(stops()).toEqual(["D"]);
  });
});
