import { useLayoutEffect, useRef, useState } from "preact/hooks";
import { anyDeviceTrust } from "../../actions/deviceTrust";
import { accountBody, afterAccountCall, discordSignIn } from "../../actions/signIn";
import type { AccountAuthAnswer, AccountFields } from "../../contract";
import { failureText, upperFirst } from "../../shell/format";
import { usePage, usePageState } from "../../shell/usePage";
import { codeTyped, kCodeFieldMax, registerProblem, recoverProblem, signInProblem, squeezeCode, type SignInMode } from "./rules";
import { webLinks } from "../../shell/links";
import "./signin.css";

interface Fields {
  username: string;
  password: string;
  again: string;
  code: string;
  recovery: string;
  remember: boolean;
}

const kEmpty: Fields = { username: "", password: "", again: "", code: "", recovery: "", remember: false };

function Field(props: {
  label: string;
  value: string;
  max: number;
  type?: string;
  placeholder?: string;
  numeric?: boolean;
  /** What the browser may fill in; by default the sign-in's own name and password. */
  autoComplete?: string;
  focus?: boolean;
  onInput: (v: string) => void;
  onEnter?: () => void;
}) {
  const ref = useRef<HTMLInputElement>(null);
  useLayoutEffect(() => {
    if (props.focus) ref.current?.focus();
  }, []);
  return (
    <label class="form-row">
      <span class="orange form-label">{props.label}</span>
      <input
        ref={ref}
        class="slot field"
        type={props.type ?? "text"}
        value={props.value}
        maxLength={props.max}
        placeholder={props.placeholder}
        inputMode={props.numeric ? "numeric" : undefined}
        autoComplete={props.autoComplete ?? (props.type === "password" ? "current-password" : props.numeric ? "one-time-code" : "username")}
        onInput={(e) => {
          const input = e.currentTarget;
          // A code field keeps only digits and spaces, whatever is typed or pasted.
          if (props.numeric && codeTyped(input.value) !== input.value) input.value = codeTyped(input.value);
          props.onInput(input.value);
        }}
        onKeyDown={(e) => e.key === "Enter" && props.onEnter?.()}
      />
    </label>
  );
}

function Link({ children, onClick }: { children: string; onClick: () => void }) {
  return (
    <button type="button" class="link-btn yellow" onClick={onClick}>
      {children}
    </button>
  );
}

/** Shown while nobody is signed in: Discord or a Vexmoor account. */
export function SignInScreen() {
  const page = usePage();
  const state = usePageState();
  const { signInUrl, signInError, busy, info } = state;
  const links = webLinks(state);
  const [mode, setMode] = useState<SignInMode>(() => page.host.signInMode?.() ?? "choose");
  // How this page was reached may have a word for the player (a Discord sign-in cancelled there).
  useLayoutEffect(() => {
    const note = page.host.signInNote?.() ?? null;
    if (note !== null) page.store.update({ signInError: note });
  }, [page]);
  const [codeStep, setCodeStep] = useState(false);
  const [f, setF] = useState<Fields>(kEmpty);
  const [error, setError] = useState<string | null>(null);
  const [running, setRunning] = useState(false);
  const [codes, setCodes] = useState<{ list: string[]; answer: AccountAuthAnswer } | null>(null);
  const set = (patch: Partial<Fields>) => setF((now) => ({ ...now, ...patch }));

  const go = (next: SignInMode) => {
    setMode(next);
    setError(null);
    setCodeStep(false);
    setF((now) => ({ ...now, code: "", password: "", again: "" }));
  };

  // One form action at a time; its failure shows under the form.
  const run = async (action: () => Promise<void>) => {
    if (running) return;
    setRunning(true);
    setError(null);
    try {
      await action();
    } catch (e) {
      setError(upperFirst(failureText(e)));
    } finally {
      setRunning(false);
    }
  };

  const signIn = () => {
    const problem = signInProblem(f, codeStep);
    if (problem) return setError(problem);
    void run(async () => {
      const body: AccountFields = { username: f.username.trim(), password: f.password };
      if (codeStep) {
        body.code = squeezeCode(f.code);
        body.remember = f.remember;
      }
      const trust = anyDeviceTrust(page.local);
      if (trust !== null) body.device_trust = trust;
      const answer = await page.host.accountAuth("sign-in", accountBody(page, body));
      if (answer.twofa_required === true && !answer.account) {
        setCodeStep(true);
        return;
      }
      await afterAccountCall(page, answer);
    });
  };

  const register = () => {
    const problem = registerProblem(f);
    if (problem) return setError(problem);
    void run(async () => {
      const answer = await page.host.accountAuth("register", accountBody(page, { username: f.username.trim(), password: f.password }));
      const list = Array.isArray(answer.recovery_codes) ? answer.recovery_codes.filter((c): c is string => typeof c === "string") : [];
      setCodes({ list, answer });
      setMode("codes");
    });
  };

  const recover = () => {
    const problem = recoverProblem(f);
    if (problem) return setError(problem);
    void run(async () => {
      const answer = await page.host.accountAuth(
        "recover",
        accountBody(page, { username: f.username.trim(), recovery_code: f.recovery.trim(), password: f.password }),
      );
      page.toaster.show("Your password is changed. Every other sign-in was signed out.");
      await afterAccountCall(page, answer);
    });
  };

  const copyCodes = () => {
    const text = (codes?.list ?? []).join("\n");
    navigator.clipboard
      .writeText(text)
      .then(() => page.toaster.show("Copied."))
      .catch(() => page.toaster.show("Could not copy: select the codes and copy them yourself."));
  };

  const discordBusy = busy === "signin";
  let form;
  switch (mode) {
    case "choose":
      form = (
        <>
          <h1 class="bold orange">{page.text("signin.title")}</h1>
          <p class="white signin-text">
            Sign in with your Vexmoor account or with Discord. Your characters belong to the account you sign in with.
          </p>
          <button class="btn-green btn-wide" onClick={() => go("account")}>
            Sign in with Vexmoor account
          </button>
          <button class="stone btn btn-discord" disabled={discordBusy} onClick={() => void discordSignIn(page)}>
            <img class="pixel" src="/assets/icons/discord.png" alt="" width={24} height={24} />
            {discordBusy ? "Waiting for Discord..." : page.text("signin.button")}
          </button>
          <p class="white">
            New to Vexmoor? <Link onClick={() => go("register")}>Create an account</Link>
          </p>
          {signInError ? (
            <p class="red form-error" role="alert">
              {upperFirst(signInError)}
            </p>
          ) : (
            discordBusy && (
              <p class="muted signin-url">
                Finish signing in in your browser.{" "}
                <Link onClick={() => signInUrl && void page.host.openUrl(signInUrl)}>Open it again</Link>
              </p>
            )
          )}
        </>
      );
      break;
    case "account":
      form = (
        <>
          <h1 class="bold orange">Vexmoor account</h1>
          {codeStep ? (
            <>
              <p class="white">Enter the 6-digit code from your authenticator app.</p>
              <Field label="Authenticator code" value={f.code} max={kCodeFieldMax} placeholder="123456" numeric focus onInput={(code) => set({ code })} onEnter={signIn} />
              <label class="check-row">
                <input type="checkbox" checked={f.remember} onChange={(e) => set({ remember: e.currentTarget.checked })} />
                <span class="white">Remember this computer for 30 days</span>
              </label>
            </>
          ) : (
            <>
              <Field label="Username" value={f.username} max={12} focus onInput={(username) => set({ username })} onEnter={signIn} />
              <Field label="Password" type="password" value={f.password} max={128} onInput={(password) => set({ password })} onEnter={signIn} />
            </>
          )}
          <button class="btn-green btn-wide" disabled={running} onClick={signIn}>
            {running ? "Signing in..." : "Sign in"}
          </button>
          <div class="form-links">
            <Link onClick={() => go("choose")}>Back</Link>
            <Link onClick={() => go("recover")}>Forgot password?</Link>
            <Link onClick={() => go("register")}>Create an account</Link>
          </div>
        </>
      );
      break;
    case "register":
      form = (
        <>
          <h1 class="bold orange">Create a Vexmoor account</h1>
          <Field label="Username (3 to 12 letters, numbers, spaces)" value={f.username} max={12} autoComplete="username" focus onInput={(username) => set({ username })} />
          <Field label="Password (at least 8 characters)" type="password" value={f.password} max={128} autoComplete="new-password" onInput={(password) => set({ password })} />
          <Field label="Password again" type="password" value={f.again} max={128} autoComplete="new-password" onInput={(again) => set({ again })} onEnter={register} />
          <p class="muted form-note">No e-mail needed. You get recovery codes to reset a forgotten password: keep them safe.</p>
          <button class="btn-green btn-wide" disabled={running} onClick={register}>
            {running ? "Creating..." : "Create account"}
          </button>
          <div class="form-links">
            <Link onClick={() => go("choose")}>Back</Link>
            <Link onClick={() => go("account")}>I have an account</Link>
          </div>
        </>
      );
      break;
    case "recover":
      form = (
        <>
          <h1 class="bold orange">Forgot password?</h1>
          <p class="white form-note">Use one of the recovery codes you got when you made your account.</p>
          <Field label="Username" value={f.username} max={12} focus onInput={(username) => set({ username })} />
          <Field label="Recovery code" value={f.recovery} max={16} autoComplete="off" onInput={(recovery) => set({ recovery })} />
          <Field label="New password (at least 8 characters)" type="password" value={f.password} max={128} autoComplete="new-password" onInput={(password) => set({ password })} />
          <Field label="New password again" type="password" value={f.again} max={128} autoComplete="new-password" onInput={(again) => set({ again })} onEnter={recover} />
          <button class="btn-green btn-wide" disabled={running} onClick={recover}>
            {running ? "Saving..." : "Set new password"}
          </button>
          <p class="muted form-note">No recovery codes left? Ask a staff member on our Discord.</p>
          <div class="form-links">
            <Link onClick={() => go("account")}>Back</Link>
          </div>
        </>
      );
      break;
    case "codes":
      form = (
        <>
          <h1 class="bold orange">Your recovery codes</h1>
          <p class="white form-note">
            Each code resets your password once if you forget it. There is no e-mail:{" "}
            <span class="yellow">without these codes a lost password cannot be reset by you</span>. They are not shown again.
          </p>
          <ul class="codes slot selectable">
            {(codes?.list ?? []).map((c) => (
              <li key={c}>{c}</li>
            ))}
          </ul>
          <div class="form-buttons">
            <button class="stone btn" onClick={copyCodes}>
              Copy codes
            </button>
            <button class="btn-green" disabled={running} onClick={() => codes && void run(() => afterAccountCall(page, codes.answer))}>
              I have saved them
            </button>
          </div>
        </>
      );
      break;
  }

  return (
    <div class="signin">
      <div class="signin-art panel">
        <img class="pixel" src="/assets/art/sidebar-art.jpg" alt="A warrior faces a frost dragon in the snow" />
      </div>
      <div class="signin-side">
        <img class="signin-logo pixel" src="/assets/art/logo.png" alt="Vexmoor Adventure" />
        <div class="signin-form panel" data-mode={mode}>
          {form}
          {mode !== "choose" && error && (
            <p class="red form-error" role="alert">
              {error}
            </p>
          )}
        </div>
        <div class="signin-footer">
          <Link onClick={() => links.webClientUrl && page.openWeb(links.webClientUrl)}>Play in your browser</Link>
          <Link onClick={() => links.discordInvite && page.openWeb(links.discordInvite)}>Join our Discord</Link>
          <span class="muted">Launcher {info?.version ?? ""}</span>
        </div>
      </div>
    </div>
  );
}
