import { usePageState } from "../../shell/usePage";
import { ProgressBar } from "./ProgressBar";
import "../../components/Dialog.css";
import "./play.css";

/** Over the whole window while the launcher installs its own update. */
export function LauncherOverlay() {
  const { launcherUpdating, launcherUpdate } = usePageState();
  if (!launcherUpdating) return null;
  const version = launcherUpdate?.version ? `Version ${launcherUpdate.version}. ` : "";
  return (
    <div class="backdrop overlay" role="alertdialog" aria-label="Updating the launcher">
      <div class="panel dialog overlay-panel">
        <h2 class="dialog-title bold orange">Updating the launcher</h2>
        <p class="white">
          {version}
          {launcherUpdating.message}
        </p>
        <ProgressBar progress={{ ...launcherUpdating, phase: "download" }} />
        <p class="muted">The launcher restarts on its own when this is done.</p>
      </div>
    </div>
  );
}
