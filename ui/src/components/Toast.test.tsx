// @vitest-environment happy-dom
// The toast's live region is in the page before any toast, so that the toast is announced.
import { expect, it } from "vitest";
import { componentHarness } from "../testing/testCore";
import { ToastLine } from "./Toast";

const h = componentHarness();

it("keeps one polite region and shows each toast inside it", async () => {
  await h.mount(<ToastLine />);
  const region = h.root.querySelector('[role="status"]');
  expect(region?.textContent).toBe("");
  h.core.page.toaster.show("Copied.");
  await h.shown("Copied.");
  h.core.page.toaster.show("Your shop was re-rolled: fresh cards to reveal!");
  await h.shown("fresh cards");
  expect(h.root.querySelectorAll('[role="status"]')).toHaveLength(1);
  expect(h.root.querySelector('[role="status"]')).toBe(region);
  expect(region?.querySelector(".toast")?.textContent).toBe("Your shop was re-rolled: fresh cards to reveal!");
  h.core.page.toaster.dispose();
});
