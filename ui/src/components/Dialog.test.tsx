// @vitest-environment happy-dom
// The dialog's hold on the keyboard: where the focus lands as it opens, Tab going round
// inside, Escape, and the focus given back to what opened it.
import { act } from "preact/test-utils";
import { describe, expect, it, vi } from "vitest";
import { componentHarness } from "../testing/testCore";
import { until } from "../testing/until";
import { Dialog } from "./Dialog";
import type { DialogOptions } from "../shell/state";

const h = componentHarness();

function Frame() {
  return (
    <>
      <main id="content" tabIndex={-1}>
        <button id="opener">Open</button>
      </main>
      <Dialog />
    </>
  );
}

const focused = () => document.activeElement as HTMLElement | null;
const key = (key: string, shiftKey = false) =>
  act(() => void focused()!.dispatchEvent(new KeyboardEvent("keydown", { key, shiftKey, bubbles: true, cancelable: true })));

async function open(dialog: DialogOptions) {
  await h.mount(<Frame />);
  (h.root.querySelector("#opener") as HTMLElement).focus();
  await act(() => h.core.page.openDialog(dialog));
}

describe("a dialog and the keyboard", () => {
  it.each<[string, DialogOptions, string]>([
    ["a question starts on Cancel, so a held Enter cannot confirm it", { title: "Buy", body: "Sure?", onConfirm: () => {} }, "Cancel"],
    ["a message starts on its OK", { title: "Store", body: "Done." }, "OK"],
    ["a dialog with a field starts in the field", { title: "Code", body: "Type it.", input: { placeholder: "code", value: "" }, onConfirm: () => {} }, "INPUT"],
  ])("%s", async (_name, dialog, where) => {
    await open(dialog);
    expect(focused()!.tagName === "INPUT" ? "INPUT" : focused()!.textContent).toBe(where);
  });

  it("goes round inside with Tab and Shift + Tab", async () => {
    await open({ title: "Buy", body: "Sure?", confirm: "Buy", onConfirm: () => {} });
    expect(focused()!.textContent).toBe("Cancel");
    await key("Tab", true);
    expect(focused()!.textContent).toBe("Buy");
    await key("Tab");
    expect(focused()!.textContent).toBe("Cancel");
    // A focus that got out is brought back in.
    await act(() => (h.root.querySelector("#opener") as HTMLElement).focus());
    expect(h.root.querySelector(".dialog")!.contains(focused())).toBe(true);
  });

  it("closes with Escape as Cancel does, and gives the focus back to what opened it", async () => {
    const cancelled = vi.fn();
    const confirmed = vi.fn();
    await open({ title: "Buy", body: "Sure?", onConfirm: confirmed, onCancel: cancelled });
    await key("Escape");
    await until(() => focused()?.id === "opener", "the focus back on the opener");
    expect(h.core.page.store.get().dialog).toBeNull();
    expect(cancelled).toHaveBeenCalledOnce();
    expect(confirmed).not.toHaveBeenCalled();
  });

  it("gives the focus to the screen when what opened it is gone", async () => {
    await open({ title: "Store", body: "Done." });
    await act(() => h.root.querySelector("#opener")!.remove());
    await key("Escape");
    await until(() => focused()?.id === "content", "the focus on the screen");
  });
});
