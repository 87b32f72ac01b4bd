import type { ClientState, HostKind, ProgressEvent } from "../../contract";
import type { WorldStatus } from "../../api/worldStatus";
import type { TextValues } from "../../shell/texts";

type Text = (key: string, values?: TextValues) => string;

export interface PlayInputs {
  host: HostKind;
  busy: "signin" | "play" | "update" | null;
  client: ClientState | null;
  progress: ProgressEvent | null;
  status: string | null;
  server: WorldStatus;
}

export interface PlayButton {
  text: string;
  enabled: boolean;
}

export function playButton(s: PlayInputs, text: Text): PlayButton {
  if (s.busy === "play") return { text: "Starting", enabled: false };
  if (s.busy === "update") return { text: "Updating", enabled: false };
  if (s.server.state === "down") return { text: "Server offline", enabled: false };
  if (s.server.state === "restarting") return { text: "Updating", enabled: false };
  if (s.host === "launcher" && s.client !== null && !s.client.canPlay) return { text: text("play.button"), enabled: false };
  return { text: text("play.button"), enabled: true };
}

export interface Line {
  text: string;
  colour: "yellow" | "muted" | "red" | "orange" | "green";
}

function clientLine(s: PlayInputs, text: Text): Line {
  if (s.host === "browser") return { text: text("play.web_line"), colour: "muted" };
  if (s.progress) return { text: s.progress.message, colour: "yellow" };
  if (s.status) return { text: s.status, colour: "yellow" };
  const c = s.client;
  if (!c) return { text: "Checking the client...", colour: "muted" };
  if (c.message && !c.canPlay) return { text: c.message, colour: "red" };
  if (c.offline) return { text: `Offline - playing installed version${c.installed ? ` v${c.installed}` : ""}`, colour: "orange" };
  if (c.upToDate) return { text: text("play.up_to_date", { version: c.installed }), colour: "green" };
  if (c.installed) return { text: text("play.update", { version: c.remote }), colour: "yellow" };
  return { text: text("play.install", { version: c.remote }), colour: "yellow" };
}

/** The line under the play button: what Play will do next. */
export function statusLine(s: PlayInputs, text: Text): Line {
  // A running download counts as running even when the core started it.
  if (s.busy !== "play" && s.busy !== "update" && !(s.host === "launcher" && s.progress)) {
    if (s.server.state === "restarting") {
      const left = s.server.rebootSeconds;
      return { text: left > 0 ? `Restarting for an update in ${left}s` : "Restarting for an update...", colour: "orange" };
    }
    if (s.server.state === "down") return { text: text("play.server_down"), colour: "orange" };
  }
  return clientLine(s, text);
}

/** Whether the small "Update now" link is offered. */
export function offersUpdate(s: PlayInputs): boolean {
  const c = s.client;
  return s.host === "launcher" && s.busy === null && !!c && c.installed !== null && !c.upToDate && !c.offline;
}

const mb = (bytes: number) => `${(bytes / 1024 / 1024).toFixed(1)} MB`;

export interface Bar {
  /** 0 to 1, or null for a bar without a known end. */
  fraction: number | null;
  label: string | null;
}

export function progressBar(p: ProgressEvent): Bar | null {
  if (p.phase === "token" || p.phase === "launch") return null;
  if (!(p.total > 0)) return { fraction: null, label: null };
  return { fraction: Math.min(1, Math.max(0, p.done / p.total)), label: `${mb(p.done)} / ${mb(p.total)}` };
}
