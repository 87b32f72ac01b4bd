// The one typed contract between the page and the launcher core: every
// command with its arguments and answer, and every event with its payload.

export type HostKind = "launcher" | "browser";
export type MockFlag = boolean | "auth";

export interface AppInfo {
  host: HostKind;
  version: string;
  platform: string;
  apiBase: string;
  manifestUrl: string;
  mock: MockFlag;
  webClientUrl: string;
  downloadUrl?: string;
  discordInvite: string;
}

export interface Settings {
  graphics: string;
  memoryMb: number;
  channel: string;
  closeOnPlay: boolean;
  look: string;
  /** Download speed limit in KiB/s (1 MB/s in the page is 1024); 0 means no limit. */
  downloadLimitKiB: number;
  /** The page's size in percent: 90, 100, 110, 125 or 150. */
  interfaceSize: number;
}

export interface SessionInfo {
  signedIn: boolean;
  username: string | null;
  avatarUrl: string | null;
  lastProfile: string | null;
}

export interface ClientState {
  installed: string | null;
  remote: string | null;
  upToDate: boolean;
  offline: boolean;
  runtime: string | null;
  running: boolean;
  canPlay: boolean;
  message: string | null;
  changelog: string | null;
}

export interface ProgressEvent {
  task: "client" | "launcher" | string;
  phase: string;
  file: string | null;
  done: number;
  total: number;
  message: string;
  /** Only phase "retry", the pause before a download's next attempt: how many seconds it lasts. */
  seconds?: number;
  /** Downloads: bytes per second, smoothed over about three seconds. */
  rate?: number;
  /** Downloads: whole seconds left, null while unknown or when the length is not announced. */
  eta?: number | null;
}

export interface PlayRequest {
  displayName: string;
  passwordLogin?: boolean;
  deviceTrust?: string | null;
}

export interface Wanted {
  objId: number;
  anim: number;
  recipe?: string;
}

export interface RenderSet {
  frames: string[];
  delays: number[] | null;
}

/** The answer of `launcher_update_check`. The browser host answers only the first two. */
export interface LauncherUpdateCheck {
  current: string;
  available: boolean;
  version?: string | null;
  notes?: string | null;
  date?: string | null;
  error?: string | null;
  /** True when the system's package manager installed this launcher: it updates it, the launcher does not. */
  packageManager?: boolean;
}

export interface HttpAnswer {
  status: number;
  body: string;
}

/** A parsed JSON object whose members the reader checks one by one. */
export type JsonObject = Record<string, unknown>;

/** An account as the game server describes it: a Discord sign-in or a Vexmoor account. */
export interface ServerAccount {
  id: number | string;
  username: string;
  avatar_url: string | null;
  type?: string;
}

/** The fields of the sign-in, register and recover forms. */
export interface AccountFields {
  username: string;
  password: string;
  code?: string;
  remember?: boolean;
  device_trust?: string;
  recovery_code?: string;
}

/** The body of an account call: the form's fields and what every sign-in carries. */
export interface AccountAuthBody extends AccountFields {
  label: string;
  via: "launcher";
  /** Whatever the hosting web site's visit hook adds. */
  [extra: string]: unknown;
}

/** The server's answer to an account call, without its session token. */
export interface AccountAuthAnswer {
  twofa_required?: boolean;
  account?: ServerAccount;
  device_trust?: string | null;
  twofa_enabled?: boolean;
  recovery_codes?: string[];
}

/** The Discord account that `discord_sign_in` signed in. */
export interface DiscordAccount {
  id: string;
  username: string;
  avatar_url: string | null;
}

type NoArgs = Record<string, never>;

export interface Commands {
  app_info: { args: NoArgs; answer: AppInfo };
  open_url: { args: { url: string }; answer: null };
  settings_get: { args: NoArgs; answer: Settings };
  settings_set: { args: { settings: Settings }; answer: null };
  session_get: { args: NoArgs; answer: SessionInfo };
  session_last_profile: { args: { name: string }; answer: null };
  sign_out: { args: NoArgs; answer: null };
  api_request: { args: { method: string; path: string; body: string | null }; answer: HttpAnswer };
  account_auth: { args: { path: string; body: AccountAuthBody }; answer: AccountAuthAnswer };
  discord_sign_in: { args: NoArgs; answer: DiscordAccount };
  client_state: { args: NoArgs; answer: ClientState };
  client_update: { args: NoArgs; answer: ClientState };
  // The running update's transfer: each fails with a sentence when there is none to act on.
  client_update_pause: { args: NoArgs; answer: null };
  client_update_resume: { args: NoArgs; answer: null };
  client_update_cancel: { args: NoArgs; answer: null };
  play: { args: { req: PlayRequest }; answer: null };
  render_set: { args: { kind: string; name: string | null; objId: number | null }; answer: RenderSet | null };
  renders_want: { args: { items: Wanted[]; publish: boolean }; answer: null };
  launcher_update_check: { args: NoArgs; answer: LauncherUpdateCheck };
  // On success the launcher ends during the call, so no answer ever comes.
  launcher_update_install: { args: NoArgs; answer: null };
}

export type CommandName = keyof Commands;

type ArgName<C extends CommandName> = Commands[C]["args"] extends NoArgs ? never : keyof Commands[C]["args"] & string;

/**
 * Each command's argument names in the order the core declares them, for
 * comparing with the core's own table. The checks below keep it equal to `Commands`.
 */
export const kCommandArgs = {
  app_info: [],
  open_url: ["url"],
  settings_get: [],
  settings_set: ["settings"],
  session_get: [],
  session_last_profile: ["name"],
  sign_out: [],
  api_request: ["method", "path", "body"],
  account_auth: ["path", "body"],
  discord_sign_in: [],
  client_state: [],
  client_update: [],
  client_update_pause: [],
  client_update_resume: [],
  client_update_cancel: [],
  play: ["req"],
  render_set: ["kind", "name", "objId"],
  renders_want: ["items", "publish"],
  launcher_update_check: [],
  launcher_update_install: [],
} as const satisfies { readonly [C in CommandName]: readonly ArgName<C>[] };

// Fails to compile when a command's argument is left out of the table above.
type Unlisted = { [C in CommandName]: Exclude<ArgName<C>, (typeof kCommandArgs)[C][number]> }[CommandName];
type Holds<T extends true> = T;
export type EveryArgListed = Holds<[Unlisted] extends [never] ? true : false>;

export interface Events {
  progress: ProgressEvent;
  "client-exit": number;
  "signin-opened": string;
  /** The system asked to close the window (a key, the taskbar): the page decides, and closes through `window.close`. */
  "close-requested": null;
}

export type EventName = keyof Events;

export interface WindowControls {
  minimize(): void;
  toggleMaximize(): void;
  close(): void;
}

/** The host the page runs in: the launcher window or an ordinary browser. */
export interface NativeHost {
  host: HostKind;
  info(): Promise<AppInfo>;
  http(method: string, path: string, body?: unknown): Promise<HttpAnswer>;
  session(): Promise<SessionInfo>;
  saveLastProfile(name: string): Promise<void>;
  signIn(onUrl: (url: string) => void): Promise<DiscordAccount>;
  continueToGame?: () => Promise<void>;
  signInMode?: () => "account" | "register" | null;
  /** A sentence for the sign-in screen from how this page was reached, asked once per page. */
  signInNote?: () => string | null;
  accountAuth(op: string, body: AccountAuthBody): Promise<AccountAuthAnswer>;
  signOut(): Promise<void>;
  openUrl(url: string): Promise<void>;
  reserveTab(): (url: string) => void;
  settings(): Promise<Settings>;
  saveSettings(settings: Settings): Promise<void>;
  clientState(): Promise<ClientState>;
  updateClient(): Promise<ClientState>;
  /** The running update stops its transfer and keeps what it has; "paused" comes as a progress event. */
  pauseUpdate(): Promise<void>;
  resumeUpdate(): Promise<void>;
  /** The running update ends; its own answer is the client state with "Update cancelled.". */
  cancelUpdate(): Promise<void>;
  play(req: PlayRequest): Promise<void>;
  onProgress(callback: (event: ProgressEvent) => void): () => void;
  onClientExit(callback: (code: number) => void): () => void;
  /** The launcher window only: the system's close, which the page answers (absent elsewhere). */
  onCloseRequest?(callback: () => void): () => void;
  checkLauncherUpdate(): Promise<LauncherUpdateCheck>;
  installLauncherUpdate(): Promise<void>;
  render(kind: string, name: string | null, objId: number | null): Promise<RenderSet | null>;
  wantRenders(items: Wanted[], publish: boolean): Promise<void>;
  window: WindowControls | null;
}
