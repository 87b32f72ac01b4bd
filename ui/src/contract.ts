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

export interface LauncherUpdateCheck {
  current: string;
  available: boolean;
  version?: string | null;
  error?: string | null;
  [extra: string]: unknown;
}

export interface HttpAnswer {
  status: number;
  body: string;
}

export type JsonObject = Record<string, unknown>;

export interface Commands {
  app_info: { args: Record<string, never>; answer: AppInfo };
  open_url: { args: { url: string }; answer: null };
  settings_get: { args: Record<string, never>; answer: Partial<Settings> };
  settings_set: { args: { settings: Settings }; answer: null };
  session_get: { args: Record<string, never>; answer: SessionInfo };
  session_last_profile: { args: { name: string }; answer: null };
  sign_out: { args: Record<string, never>; answer: null };
  api_request: { args: { method: string; path: string; body: string | null }; answer: HttpAnswer };
  account_auth: { args: { path: string; body: unknown }; answer: JsonObject };
  discord_sign_in: { args: Record<string, never>; answer: JsonObject };
  client_state: { args: Record<string, never>; answer: ClientState };
  client_update: { args: Record<string, never>; answer: ClientState };
  play: { args: { req: PlayRequest }; answer: null };
  render_set: { args: { kind: string; name: string | null; objId: number | null }; answer: RenderSet | null };
  renders_want: { args: { items: Wanted[]; publish: boolean }; answer: null };
  launcher_update_check: { args: Record<string, never>; answer: LauncherUpdateCheck };
  launcher_update_install: { args: Record<string, never>; answer: unknown };
}

export type CommandName = keyof Commands;

export interface Events {
  progress: ProgressEvent;
  "client-exit": number;
  "signin-opened": string;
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
  signIn(onUrl: (url: string) => void): Promise<JsonObject>;
  continueToGame?: () => Promise<void>;
  signInMode?: () => "account" | "register" | null;
  accountAuth(op: string, body: JsonObject): Promise<JsonObject>;
  signOut(): Promise<void>;
  openUrl(url: string): Promise<void>;
  reserveTab(): (url: string) => void;
  settings(): Promise<Settings>;
  saveSettings(settings: Settings): Promise<void>;
  clientState(): Promise<ClientState>;
  updateClient(): Promise<ClientState>;
  play(req: PlayRequest): Promise<void>;
  onProgress(callback: (event: ProgressEvent) => void): () => void;
  onClientExit(callback: (code: number) => void): () => void;
  checkLauncherUpdate(): Promise<LauncherUpdateCheck>;
  installLauncherUpdate(): Promise<unknown>;
  render(kind: string, name: string | null, objId: number | null): Promise<RenderSet | null>;
  wantRenders(items: Wanted[], publish: boolean): Promise<void>;
  window: WindowControls | null;
}
