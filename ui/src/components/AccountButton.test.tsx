// @vitest-environment happy-dom
// The account menu by the keyboard: it takes the focus as it opens, the arrows walk it,
// Escape closes it onto the button, and a focus that leaves it closes it.
import { act } from "preact/test-utils";
import { describe, expect, it } from "vitest";
import { componentHarness } from "../testing/testCore";
import { AccountButton } from "./AccountButton";

const h = componentHarness();
const focused = () => document.activeElement as HTMLElement | null;
const key = (key: string) => act(() => void focused()!.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true })));
const menu = () => h.root.querySelector("[role=menu]");

async function open() {
  await h.mount(
    <>
      <AccountButton />
      <button id="after">After</button>
    </>,
  );
  const button = h.root.querySelector(".account-btn") as HTMLButtonElement;
  button.focus();
  await act(() => button.click());
  return button;
}

describe("the account menu and the keyboard", () => {
  it("opens on its first item, and the arrows go round it", async () => {
    await open();
    expect(focused()!.textContent).toBe("Settings");
    await key("ArrowDown");
    expect(focused()!.textContent).toBe("Sign out");
    await key("ArrowDown");
    expect(focused()!.textContent).toBe("Settings");
    await key("End");
    expect(focused()!.textContent).toBe("Sign out");
  });

  it("closes with Escape onto the button", async () => {
    const button = await open();
    await key("Escape");
    expect(menu()).toBeNull();
    expect(focused()).toBe(button);
    expect(button.getAttribute("aria-expanded")).toBe("false");
  });

  it("closes when the focus leaves it", async () => {
    await open();
    const after = h.root.querySelector("#after") as HTMLElement;
    await act(() => {
      focused()!.dispatchEvent(new FocusEvent("focusout", { bubbles: true, relatedTarget: after }));
      after.focus();
    });
    expect(menu()).toBeNull();
  });
});
