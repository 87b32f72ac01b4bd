import { useEffect, useLayoutEffect, useRef, useState } from "preact/hooks";
import { usePage, usePageState } from "../../shell/usePage";
import { thisDeviceLabel } from "../../actions/deviceLabel";
import { deviceTrustFor, forgetDeviceTrust, storeDeviceTrust } from "../../actions/deviceTrust";
import {
  twofaConfirm,
  twofaDeviceTrusted,
  twofaDisable,
  twofaForgetDevices,
  twofaRemember,
  twofaSetup,
  twofaStatus,
  type TwofaSetup,
  type TwofaStatus,
} from "../../api/accountCalls";
import { failureText, upperFirst } from "../../shell/format";
import { codeTyped, isSixDigits, kCodeFieldMax, squeezeCode } from "../signin/rules";
import { QrCode } from "./QrCode";
import { backupCodesLeft, forgotToast, groupKey, rememberedDevicesLine } from "./rules";
import "./settings.css";
import { Waiting } from "../../components/Waiting";

type View =
  | { kind: "loading" }
  | { kind: "failed" }
  | { kind: "absent" }
  | { kind: "status"; status: TwofaStatus; trusted: boolean }
  | { kind: "setup"; setup: TwofaSetup }
  | { kind: "codes"; codes: string[] };

const kSixDigits = "enter the 6-digit code from your app";

function copy(text: string, page: ReturnType<typeof usePage>, failure: string) {
  navigator.clipboard
    .writeText(text)
    .then(() => page.toaster.show("Copied."))
    .catch(() => page.toaster.show(failure));
}

/** Two-factor authentication: status, setup with a QR code, backup codes, devices. */
export function TwoFactorPanel() {
  const page = usePage();
  const { account } = usePageState();
  const [view, setView] = useState<View>({ kind: "loading" });
  const [code, setCode] = useState("");
  const [remember, setRemember] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const field = useRef<HTMLInputElement>(null);
  // The status loaded while the backup codes show, for when the player has saved them.
  const [behindCodes, setBehindCodes] = useState<View | null>(null);
  const accountId = account?.id;

  const status = async (): Promise<View> => {
    try {
      const status = await twofaStatus(page.api);
      if (status === null) return { kind: "absent" };
      let trusted = false;
      const token = deviceTrustFor(page.local, accountId);
      if (status.enabled && token !== null) trusted = await twofaDeviceTrusted(page.api, token).catch(() => false);
      return { kind: "status", status, trusted };
    } catch {
      return { kind: "failed" };
    }
  };
  const load = async () => setView(await status());

  useEffect(() => {
    void load();
  }, [accountId]);
  useLayoutEffect(() => {
    if (view.kind === "setup") field.current?.focus();
  }, [view.kind]);

  // One action at a time; a failure shows under the panel.
  const act = async (action: () => Promise<void>) => {
    if (busy) return;
    setBusy(true);
    setError(null);
    try {
      await action();
    } catch (e) {
      setError(`${upperFirst(failureText(e))}.`.replace(/\.\.$/, "."));
    } finally {
      setBusy(false);
    }
  };
  const six = () => {
    if (!isSixDigits(code)) throw new Error(kSixDigits);
    return squeezeCode(code);
  };
  const trustId = accountId ?? "";

  const setup = () => act(async () => setView({ kind: "setup", setup: await twofaSetup(page.api) }));
  const turnOn = () =>
    act(async () => {
      const answer = await twofaConfirm(page.api, six(), remember, thisDeviceLabel(page));
      if (answer.deviceTrust) storeDeviceTrust(page.local, trustId, answer.deviceTrust);
      setCode("");
      setBehindCodes(null);
      setView({ kind: "codes", codes: answer.backupCodes });
      setBehindCodes(await status());
    });
  const turnOff = () =>
    act(async () => {
      if (code.trim() === "") throw new Error("enter a code from your app or a backup code");
      await twofaDisable(page.api, code.trim());
      forgetDeviceTrust(page.local);
      setCode("");
      page.toaster.show("Two-factor authentication is off.");
      await load();
    });
  const rememberHere = () =>
    act(async () => {
      const token = await twofaRemember(page.api, six(), thisDeviceLabel(page));
      if (token) storeDeviceTrust(page.local, trustId, token);
      setCode("");
      page.toaster.show("This computer is remembered for 30 days.");
      await load();
    });
  const forgetAll = () =>
    act(async () => {
      const n = await twofaForgetDevices(page.api);
      forgetDeviceTrust(page.local);
      page.toaster.show(forgotToast(n));
      await load();
    });

  let body;
  switch (view.kind) {
    case "loading":
      body = <Waiting text="Checking..." />;
      break;
    case "failed":
      body = (
        <div class="twofa-failed">
          <p class="red" role="alert">
            Could not load your two-factor setting. Try again later.
          </p>
          <button
            class="btn-small"
            onClick={() => {
              setView({ kind: "loading" });
              void load();
            }}
          >
            Try again
          </button>
        </div>
      );
      break;
    case "absent":
      body = <p class="muted">Not available on this server yet.</p>;
      break;
    case "setup":
      body = (
        <div class="twofa-setup">
          <p class="white">
            <span class="orange bold">1.</span> Scan this with an authenticator app (Google Authenticator, Microsoft Authenticator, Authy,
            1Password...).
          </p>
          <div class="twofa-qr-row">
            <QrCode text={view.setup.otpauthUri} />
            <div class="twofa-key">
              <p class="muted small">Can't scan it? Add the account by hand with this key (time based):</p>
              <code class="yellow selectable twofa-secret">{groupKey(view.setup.secret)}</code>
              <button class="link-btn yellow" onClick={() => copy(view.setup.secret, page, "Could not copy: select the text and copy it yourself.")}>
                Copy key
              </button>
            </div>
          </div>
          <p class="white">
            <span class="orange bold">2.</span> Enter the 6-digit code the app shows.
          </p>
          <label class="form-row">
            <span class="orange form-label">Code from your authenticator app</span>
            <input
              ref={field}
              class="slot field"
              value={code}
              placeholder="123456"
              inputMode="numeric"
              autoComplete="one-time-code"
              maxLength={kCodeFieldMax}
              onInput={(e) => {
                // Digits and the spaces between them only, whatever is typed or pasted.
                const input = e.currentTarget;
                if (codeTyped(input.value) !== input.value) input.value = codeTyped(input.value);
                setCode(input.value);
              }}
              onKeyDown={(e) => e.key === "Enter" && void turnOn()}
            />
          </label>
          <label class="check-row">
            <input type="checkbox" checked={remember} onChange={(e) => setRemember(e.currentTarget.checked)} />
            <span class="white">Remember this computer for 30 days</span>
          </label>
          <div class="form-buttons">
            <button class="btn-green" disabled={busy} onClick={() => void turnOn()}>
              Turn on
            </button>
            <button
              class="stone btn"
              disabled={busy}
              onClick={() => {
                setCode("");
                setError(null);
                void load();
              }}
            >
              Cancel
            </button>
          </div>
        </div>
      );
      break;
    case "codes":
      body = (
        <div class="twofa-codes">
          <p class="green bold">Two-factor authentication is on.</p>
          <p class="white">
            These are your <span class="yellow">backup codes</span>. Each works once, to turn two-factor off here if you lose your phone. Keep
            them somewhere safe: they are not shown again.
          </p>
          <ul class="codes slot selectable">
            {view.codes.map((c) => (
              <li key={c}>{c}</li>
            ))}
          </ul>
          <div class="form-buttons">
            <button class="stone btn" onClick={() => copy(view.codes.join("\n"), page, "Could not copy: select the codes and copy them yourself.")}>
              Copy codes
            </button>
            <button
              class="btn-green"
              onClick={() => {
                if (behindCodes) setView(behindCodes);
                else void load();
              }}
            >
              I have saved them
            </button>
          </div>
        </div>
      );
      break;
    case "status": {
      const { status, trusted } = view;
      body = status.enabled ? (
        <div class="twofa-on">
          <p class="white">
            <span class="green bold">On.</span> The game asks for a code from your authenticator app when you log in.{" "}
            <span class="muted">{backupCodesLeft(status.backupCodesLeft)}</span>
          </p>
          <p class="muted small">
            {trusted ? "This computer is remembered: no code is asked here until it expires. " : ""}
            {rememberedDevicesLine(status.rememberedDevices)}
          </p>
          <p class="white">Enter a code from your app to remember this computer for 30 days, or a code or backup code to turn two-factor off.</p>
          <label class="form-row">
            <span class="orange form-label">Authenticator or backup code</span>
            <input
              class="slot field"
              value={code}
              maxLength={12}
              placeholder="Code or backup code"
              autoComplete="one-time-code"
              onInput={(e) => setCode(e.currentTarget.value)}
              onKeyDown={(e) => e.key === "Enter" && void turnOff()}
            />
          </label>
          <div class="form-buttons">
            {!trusted && (
              <button class="stone btn" disabled={busy} onClick={() => void rememberHere()}>
                Remember this computer
              </button>
            )}
            <button class="stone btn danger" disabled={busy} onClick={() => void turnOff()}>
              Turn off
            </button>
            {status.rememberedDevices > 0 && (
              <button class="stone btn" disabled={busy} onClick={() => void forgetAll()}>
                Forget all remembered devices
              </button>
            )}
          </div>
        </div>
      ) : (
        <div class="twofa-off">
          <p class="white">
            <span class="red bold">Off.</span> Protect your characters with a code from an authenticator app on your phone, asked when you log in to
            the game.
          </p>
          {account?.type === "vexmoor" && (
            <p class="red">Your Vexmoor account is protected only by its password. We strongly recommend turning two-factor on.</p>
          )}
          <div class="form-buttons">
            <button class="btn-green" disabled={busy} onClick={() => void setup()}>
              Set up
            </button>
          </div>
        </div>
      );
    }
  }

  return (
    <div class="twofa">
      {body}
      {error && (
        <p class="red form-error" role="alert">
          {error}
        </p>
      )}
    </div>
  );
}
