import { kMockSession } from "../../api/mockData";
import { usePage, usePageState } from "../../shell/usePage";

/** Shown while nobody is signed in. */
export function SignInScreen() {
  const page = usePage();
  const { signInUrl, signInError, busy, info } = usePageState();

  const signIn = () => {
    page.store.update({ busy: "signin", signInError: null, signInUrl: null });
    if (info?.mock !== false && info?.mock !== undefined) {
      page.later(400, () => page.store.update({ busy: null, session: { ...kMockSession } }));
      return;
    }
    page.host
      .signIn((url) => page.store.update({ signInUrl: url }))
      .then(() => page.host.session())
      .then((session) => page.store.update({ session, busy: null }))
      .catch((e: Error) => page.store.update({ signInError: e.message, busy: null }));
  };

  return (
    <div class="signin">
      <div class="signin-art panel">
        <img class="pixel" src="/assets/art/sidebar-art.jpg" alt="" />
      </div>
      <div class="signin-form panel">
        <img class="signin-logo pixel" src="/assets/art/logo.png" alt="Vexmoor" />
        <h1 class="bold orange">{page.text("signin.title")}</h1>
        <p class="white signin-text">{page.text("signin.text")}</p>
        <button class="btn-green btn-discord" disabled={busy === "signin"} onClick={signIn}>
          <img class="pixel" src="/assets/icons/discord.png" alt="" width={24} height={24} />
          {page.text("signin.button")}
        </button>
        <p class="muted signin-hint">{page.text("signin.hint")}</p>
        {signInUrl && (
          <p class="muted signin-url">
            Waiting for Discord. If no browser opened, visit <span class="selectable yellow">{signInUrl}</span>
          </p>
        )}
        {signInError && <p class="red">{signInError}</p>}
      </div>
    </div>
  );
}
