import { useState } from "preact/hooks";
import { usePage, usePageState } from "../../shell/usePage";
import type { PageState } from "../../shell/state";
import type { Page } from "../../shell/page";

function clientLine(page: Page, s: PageState): { text: string; colour: string } {
  if (s.server.state === "down") return { text: page.text("play.server_down"), colour: "red" };
  const c = s.client;
  if (!c) return { text: "Checking the client...", colour: "muted" };
  if (s.info?.host === "browser") return { text: page.text("play.web_line"), colour: "muted" };
  if (c.upToDate && c.installed) return { text: page.text("play.up_to_date", { version: c.installed }), colour: "green" };
  if (c.remote && !c.installed) return { text: page.text("play.install", { version: c.remote }), colour: "yellow" };
  if (c.remote) return { text: page.text("play.update", { version: c.remote }), colour: "yellow" };
  return { text: c.message ?? "", colour: "muted" };
}

/** The place of the play panel at the top of the home screen. */
export function PlayPanel() {
  const page = usePage();
  const state = usePageState();
  const [error, setError] = useState<string | null>(null);
  const line = clientLine(page, state);
  const browser = state.info?.host === "browser";
  const progress = state.progress;

  const play = () => {
    setError(null);
    if (browser) {
      const open = page.host.reserveTab();
      open(state.info?.webClientUrl ?? "");
      page.toaster.show(page.text("play.web_started"));
      return;
    }
    page.store.update({ busy: "play" });
    page.host
      .play({ displayName: state.account?.username ?? state.session.username ?? "Vexmoor" })
      .catch((e: Error) => setError(e.message))
      .finally(() => page.store.update({ busy: null }));
  };

  return (
    <div class="panel playpanel">
      <img class="playpanel-logo pixel" src="/assets/art/logo.png" alt="Vexmoor" />
      <button class="btn-green btn-play" disabled={state.busy !== null} onClick={play}>
        {browser ? page.text("play.browser") : page.text("play.button")}
      </button>
      {progress ? (
        <div class="progress slot" role="progressbar" aria-valuenow={progress.done} aria-valuemax={progress.total || undefined}>
          <div class="progress-fill" style={{ width: progress.total > 0 ? `${(100 * progress.done) / progress.total}%` : "100%" }} />
          <span class="progress-text white">{progress.message}</span>
        </div>
      ) : (
        <div class={`playpanel-line ${line.colour}`}>{line.text}</div>
      )}
      {browser && state.info?.downloadUrl && (
        <button class="btn-small" onClick={() => void page.host.openUrl(state.info?.downloadUrl ?? "")}>
          {page.text("play.download")}
        </button>
      )}
      {error && <div class="red playpanel-error">{error}</div>}
    </div>
  );
}
