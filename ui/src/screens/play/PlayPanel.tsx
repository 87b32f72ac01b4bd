import { useState } from "preact/hooks";
import { usePage, usePageState } from "../../shell/usePage";
import { startGame, updateClient } from "../../actions/client";
import { saveSettings } from "../../actions/settings";
import { ProgressBar } from "./ProgressBar";
import { offersUpdate, playButton, statusLine, type PlayInputs } from "./rules";
import { VisualsDialog } from "./VisualsDialog";
import "./play.css";

/** The play button, what Play will do next, and the progress of a running task. */
export function PlayPanel() {
  const page = usePage();
  const state = usePageState();
  const [choosing, setChoosing] = useState(false);
  const host = state.info?.host ?? page.host.host;
  const inputs: PlayInputs = { ...state, host };
  const button = playButton(inputs, page.text);
  const line = statusLine(inputs, page.text);
  const webClient = state.info?.webClientUrl ?? "";

  const play = async (look: string, graphics: string) => {
    setChoosing(false);
    await saveSettings(page, { look, graphics });
    await startGame(page);
  };

  return (
    <div class="panel playpanel">
      <img class="playpanel-logo pixel" src="/assets/art/logo.png" alt="Vexmoor" />
      {host === "launcher" ? (
        <button class="btn-green btn-play" disabled={!button.enabled} onClick={() => setChoosing(true)}>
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
        <button class="stone btn playpanel-link" onClick={() => void page.host.openUrl(state.info?.downloadUrl || webClient)}>
          {page.text("play.download")}
        </button>
      )}
      {host === "launcher" && state.progress && <ProgressBar progress={state.progress} />}
      <div class="playpanel-row">
        <span class={`playpanel-line ${line.colour}`}>{line.text}</span>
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
