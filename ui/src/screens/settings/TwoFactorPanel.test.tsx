// @vitest-environment happy-dom
import { render } from "preact";
import { act } from "preact/test-utils";
import { beforeEach, describe, expect, it } from "vitest";
import { PageContext } from "../../shell/usePage";
import { storeDeviceTrust } from "../../actions/deviceTrust";
import { componentHarness } from "../../testing/testCore";
import { TwoFactorPanel } from "./TwoFactorPanel";

const h = componentHarness();

beforeEach(() => {
  h.core.page.store.update({ account: { id: 42, username: "Wren", avatar_url: null, type: "vexmoor" } });
});

// Until the panel has asked all it asks and drawn the answers: its loads start in effects,
// which run only once act() has drawn the previous answer.
async function settle() {
  let asked;
  do {
    asked = h.core.calls.length;
    await act(() => h.core.settled());
  } while (h.core.calls.length !== asked);
}
async function mount() {
  await act(async () => {
    render(
      <PageContext.Provider value={h.core.page}>
        <TwoFactorPanel />
      </PageContext.Provider>,
      h.root,
    );
  });
  await settle();
}
const buttons = () => [...h.root.querySelectorAll("button")].map((b) => b.textContent?.trim());
const button = (text: string) => [...h.root.querySelectorAll("button")].find((b) => b.textContent?.trim() === text) as HTMLButtonElement;

describe("two-factor panel", () => {
  it.each([
    ["a status that fails", { status: 500, json: { error: "Down." } }, "Could not load your two-factor setting. Try again later."],
    ["a server without the feature", { status: 404, text: "Not Found" }, "Not available on this server yet."],
    ["off, for a Vexmoor account", { json: { enabled: false } }, "We strongly recommend turning two-factor on."],
  ])("shows %s", async (_name, answer, text) => {
    h.api.routes.set("GET /auth/v2/2fa/status", () => answer);
    await mount();
    expect(h.root.textContent).toContain(text);
  });

  it("a failed load is asked again with Try again, as often as it fails", async () => {
    const answers = [{ status: 500, json: { error: "Down." } }, { status: 502, text: "Bad Gateway" }, { json: { enabled: false } }];
    h.api.routes.set("GET /auth/v2/2fa/status", () => answers.shift()!);
    await mount();
    const failed = "Could not load your two-factor setting. Try again later.";
    expect(h.root.querySelector("[role=alert]")?.textContent).toBe(failed);
    await act(async () => button("Try again").click());
    await settle();
    expect(h.root.querySelector("[role=alert]")?.textContent).toBe(failed);
    await act(async () => button("Try again").click());
    await settle();
    expect(h.root.textContent).toContain("Off.");
    expect(buttons()).toEqual(["Set up"]);
    expect(h.api.hits.filter((x) => x.path === "/auth/v2/2fa/status")).toHaveLength(3);
  });

  it.each([
    ["one code, no devices, untrusted", 1, 0, false, "(1 backup code left.)", "No remembered devices.", ["Remember this computer", "Turn off"]],
    ["trusted here, two devices", 6, 2, true, "(6 backup codes left.)", "This computer is remembered: no code is asked here until it expires. 2 remembered devices.", ["Turn off", "Forget all remembered devices"]],
    ["one device elsewhere", 3, 1, false, "(3 backup codes left.)", "1 remembered device.", ["Remember this computer", "Turn off", "Forget all remembered devices"]],
  ])("on: %s", async (_name, codes, devices, trusted, codesLine, devicesLine, offered) => {
    h.api.routes.set("GET /auth/v2/2fa/status", () => ({ json: { enabled: true, backup_codes_left: codes, remembered_devices: devices } }));
    h.api.routes.set("POST /auth/v2/2fa/device", (body) => ({ json: { trusted: trusted && (body as { device_trust: string }).device_trust === "mine" } }));
    storeDeviceTrust(h.core.page.local, 42, "mine");
    await mount();
    expect(h.root.textContent).toContain(codesLine);
    expect(h.root.querySelector(".twofa-on p.muted")?.textContent).toBe(devicesLine);
    expect(buttons()).toEqual(offered);
  });

  it("does not ask about another account's device trust", async () => {
    h.api.routes.set("GET /auth/v2/2fa/status", () => ({ json: { enabled: true, backup_codes_left: 2, remembered_devices: 1 } }));
    storeDeviceTrust(h.core.page.local, 7, "theirs");
    await mount();
    expect(h.api.hits.some((h) => h.path === "/auth/v2/2fa/device")).toBe(false);
    expect(buttons()).toContain("Remember this computer");
  });

  it.each([
    ["Turn off without a code", "", "Turn off", "Enter a code from your app or a backup code."],
    ["Remember with five digits", "12345", "Remember this computer", "Enter the 6-digit code from your app."],
  ])("%s is refused before any request", async (_name, code, action, error) => {
    h.api.routes.set("GET /auth/v2/2fa/status", () => ({ json: { enabled: true, backup_codes_left: 2, remembered_devices: 0 } }));
    await mount();
    await act(async () => {
      const input = h.root.querySelector("input") as HTMLInputElement;
      input.value = code;
      input.dispatchEvent(new Event("input", { bubbles: true }));
    });
    await act(async () => button(action).click());
    await settle();
    expect(h.root.querySelector(".form-error")?.textContent).toBe(error);
    expect(h.api.hits.filter((h) => h.method === "POST")).toHaveLength(0);
  });

  it("forgetting the devices drops this computer's token and says how many went", async () => {
    let devices = 2;
    h.api.routes.set("GET /auth/v2/2fa/status", () => ({ json: { enabled: true, backup_codes_left: 2, remembered_devices: devices } }));
    h.api.routes.set("POST /auth/v2/2fa/device", () => ({ json: { trusted: true } }));
    h.api.routes.set("POST /auth/v2/2fa/forget-devices", () => {
      devices = 0;
      return { json: { forgotten: 2 } };
    });
    storeDeviceTrust(h.core.page.local, 42, "mine");
    await mount();
    await act(async () => button("Forget all remembered devices").click());
    await settle();
    expect(h.root.textContent).toContain("No remembered devices.");
    expect(h.core.page.store.get().toast?.text).toBe("Forgot 2 remembered devices.");
    expect(h.core.page.local.get("vexmoor.deviceTrust")).toBeNull();
  });

  it.each([
    ["a wrong code", 400, "that code is not valid", "That code is not valid."],
    ["too many tries", 429, "Too many attempts. Try again in 5 minutes.", "Too many attempts. Try again in 5 minutes."],
  ])("a refused code shows the server's sentence with one full stop: %s", async (_name, status, sentence, shown) => {
    h.api.routes.set("GET /auth/v2/2fa/status", () => ({ json: { enabled: true, backup_codes_left: 2, remembered_devices: 0 } }));
    h.api.routes.set("POST /auth/v2/2fa/disable", () => ({ status, json: { error: sentence } }));
    await mount();
    await act(async () => {
      const input = h.root.querySelector("input") as HTMLInputElement;
      input.value = "999999";
      input.dispatchEvent(new Event("input", { bubbles: true }));
    });
    await act(async () => button("Turn off").click());
    await settle();
    expect(h.root.querySelector(".form-error")?.textContent).toBe(shown);
  });
});

describe("turning two-factor on", () => {
  it("takes a code with a space, shows the backup codes and reloads the status at once", async () => {
    let enabled = false;
    h.api.routes.set("GET /auth/v2/2fa/status", () => ({ json: { enabled, backup_codes_left: enabled ? 2 : 0, remembered_devices: 0 } }));
    h.api.routes.set("POST /auth/v2/2fa/setup", () => ({ json: { secret: "JBSWY3DPEHPK3PXP", otpauth_uri: "otpauth://totp/Vexmoor:Wren?secret=JBSWY3DPEHPK3PXP", issuer: "Vexmoor" } }));
    h.api.routes.set("POST /auth/v2/2fa/confirm", () => {
      enabled = true;
      return { json: { backup_codes: ["AAAA-1111", "BBBB-2222"] } };
    });
    await mount();
    await act(async () => button("Set up").click());
    await settle();
    const input = h.root.querySelector("input:not([type=checkbox])") as HTMLInputElement;
    // Letters typed or pasted stay out of the code field.
    await act(async () => {
      input.value = "12x3 4e56";
      input.dispatchEvent(new Event("input", { bubbles: true }));
    });
    expect(input.value).toBe("123 456");
    await act(async () => button("Turn on").click());
    await settle();
    expect(h.root.textContent).toContain("Two-factor authentication is on.");
    expect(h.api.hits.find((x) => x.path === "/auth/v2/2fa/confirm")?.body).toMatchObject({ code: "123456" });
    const statusAsks = () => h.api.hits.filter((x) => x.path === "/auth/v2/2fa/status").length;
    // Asked again while the codes show: once at the start, once after turning on.
    expect(statusAsks()).toBe(2);
    await act(async () => button("I have saved them").click());
    await settle();
    expect(h.root.textContent).toContain("(2 backup codes left.)");
    expect(statusAsks()).toBe(2);
  });
});
