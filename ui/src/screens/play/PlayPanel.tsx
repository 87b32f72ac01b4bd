import { useMemo, useState } from "preact/hooks";
import type { ProgressEvent } from "../../contract";
import { webLinks } from "../../shell/links";
import { usePage, usePageState } from "../../shell/usePage";
import { askPlay, startGame, updateClient } from "../../actions/client";
import { TransferButtons } from "./TransferButtons";
import { pollWorld } from "../../actions/server";
import { saveSettings } from "../../actions/settings";
import { useClock } from "../../components/useClock";
import { useSpoken } from "../../components/useSpoken";
import { ProgressBar } from "./ProgressBar";
import { offersRetry, offersUpdate, playButton, progressMessage, statusLine, type PlayInputs } from "./rules";
import { VisualsDialog } from "./VisualsDialog";
import "./play.css";

/** The pause before a download's next attempt, counted down from when its event came. */
function RetryCountdown({ progress }: { progress: ProgressEvent }) {
  const since = useMemo(() => Date.now(), [progress]);
  const now = useClock(1000);
  return <>{progressMessage(progress, now - since)}</>;
}

/** The play button, what Play will do next, and the progress of a running task. */
export function PlayPanel() {
  const page = usePage();
  const state = usePageState();
  const [choosing, setChoosing] = useState(false);
  const host = state.info?.host ?? page.host.host;
  const inputs: PlayInputs = { ...state, host };
  const button = playButton(inputs, page.text);
  const line = statusLine(inputs, page.text);
  const spoken = useSpoken(line.text);
  const links = webLinks(state);
  const webClient = links.webClientUrl;

  const play = async (look: string, graphics: string) => {
    setChoosing(false);
    await saveSettings(page, { look, graphics });
    await startGame(page);
  };

  return (
    <div class="panel playpanel">
      <img class="playpanel-logo pixel" src="/assets/art/logo.png" alt="Vexmoor" />
      {host === "launcher" ? (
        <button class="btn-green btn-play" disabled={!button.enabled} onClick={() => askPlay(page, () => setChoosing(true))}>
          {button.text}
        </button>
      ) : (
        <button class="btn-green btn-play" onClick={() => page.host.reserveTab()(webClient)}>
          {page.text("play.browser")}
        </button>
      )}
      {host === "launcher" ? (
        <button class="stone btn playpanel-link" onClick={() => void page.host.openUrl(webClient)}>
          {page.text("play.browser")}
        </button>
      ) : (
        <button class="stone btn playpanel-link" onClick={() => void page.host.openUrl(links.downloadUrl || webClient)}>
          {page.text("play.download")}
        </button>
      )}
      {host === "launcher" && state.progress && (
        <div class="playpanel-transfer">
          <ProgressBar progress={state.progress} />
          <TransferButtons progress={state.progress} />
        </div>
      )}
      <div class="playpanel-row">
        <span class="sr-only" role="status">
          {spoken}
        </span>
        <span class={`playpanel-line ${line.colour}`} aria-hidden="true">
          {host === "launcher" && state.progress?.phase === "retry" && line.text === state.progress.message ? (
            <RetryCountdown progress={state.progress} />
          ) : (
            line.text
          )}
        </span>
        {offersRetry(inputs) && (
          <button class="btn-small" onClick={() => (state.updateFailed ? void updateClient(page) : pollWorld(page))}>
            Retry
          </button>
        )}
        {offersUpdate(inputs) && (
          <button class="btn-small" onClick={() => void updateClient(page)}>
            Update now
          </button>
        )}
      </div>
      {choosing && <VisualsDialog settings={state.settings} onClose={() => setChoosing(false)} onPlay={(l, g) => void play(l, g)} />}
    </div>
  );
}
