// @vitest-environment happy-dom
// The purchase banner: while a payment is awaited it offers the checkout again and an end
// to the wait; any other banner only hides. Its sentence sits in a live region kept while the store is open.
import { act } from "preact/test-utils";
import { describe, expect, it } from "vitest";
import { kWatchKey } from "../../actions/purchase";
import { called, componentHarness } from "../../testing/testCore";
import { until } from "../../testing/until";
import { PurchaseBanner } from "./PurchaseBanner";

const h = componentHarness();
const buttons = () => [...h.root.querySelectorAll("button")].map((b) => b.textContent);
const press = (text: string) => act(async () => [...h.root.querySelectorAll("button")].find((b) => b.textContent === text)!.click());

describe("the purchase banner", () => {
  it("waiting: opens the checkout again, and Stop waiting ends the watch", async () => {
    h.core.answers["open_url"] = () => null;
    h.core.page.store.update({ purchase: { text: "Waiting for your payment for 500 tokens... (finish it in your browser)", tone: "wait", checkoutUrl: "https://pay.example/cs_1" }, purchaseWatch: 3 });
    h.core.page.local.set(kWatchKey, "{}");
    await h.mount(<PurchaseBanner />);
    expect(buttons()).toEqual(["Open the checkout again", "Stop waiting"]);
    await press("Open the checkout again");
    await h.core.settled();
    expect(called(h.core, "open_url").map((c) => c.args)).toEqual([{ url: "https://pay.example/cs_1" }]);
    await press("Stop waiting");
    expect(h.core.page.store.get().purchase).toBeNull();
    expect(h.core.page.store.get().purchaseWatch).toBe(4);
    expect(h.core.page.local.get(kWatchKey)).toBeNull();
  });

  it.each([
    ["waiting without a checkout address", { text: "Waiting...", tone: "wait" as const }, ["Stop waiting"]],
    ["a result", { text: "✓ Delivered.", tone: "ok" as const }, ["Hide"]],
  ])("%s", async (_name, purchase, offered) => {
    h.core.page.store.update({ purchase });
    await h.mount(<PurchaseBanner />);
    expect(buttons()).toEqual(offered);
  });

  it("keeps its live region from before the first sentence, and draws nothing without one", async () => {
    await h.mount(<PurchaseBanner />);
    const region = h.root.querySelector('[role="status"]');
    expect(region?.textContent).toBe("");
    expect(h.root.querySelector(".purchase-banner")).toBeNull();
    expect(buttons()).toEqual([]);
    h.core.page.store.update({ purchase: { text: "✓ 5 x Lamp of Insight is on its way to Wrenna.", tone: "ok" } });
    await h.shown("on its way");
    expect(h.root.querySelector('[role="status"]')).toBe(region);
    expect(region?.textContent).toBe("✓ 5 x Lamp of Insight is on its way to Wrenna.");
    await press("Hide");
    await until(() => h.root.querySelector(".purchase-banner") === null, "the banner hidden");
    expect(h.root.querySelector('[role="status"]')).toBe(region);
    expect(region?.textContent).toBe("");
  });
});
