import type { AppInfo, ClientState, LauncherUpdateCheck, ProgressEvent, SessionInfo, Settings } from "../contract";
import { kDefaultSettings } from "../host/settings";
import { kUnknownWorld, type WorldStatus } from "../api/worldStatus";
import type { UiConfig } from "./uiConfig";

export interface DialogPick {
  label: string;
  value: string;
  options: { value: string; label: string }[];
  body?: (value: string) => string;
}

export interface DialogOptions {
  title: string;
  body: string;
  code?: string;
  input?: { placeholder?: string; value?: string; maxLength?: number };
  pick?: DialogPick;
  confirm?: string;
  cancel?: string;
  danger?: boolean;
  onConfirm?: (input: string, picked: string | null) => void;
  onCancel?: () => void;
}

export interface Toast {
  text: string;
  /** Tells two toasts with the same text apart. */
  serial: number;
}

export interface Account {
  id: number | string;
  username: string;
  avatar_url: string | null;
  type: string;
}

export interface PageState {
  info: AppInfo | null;
  booted: boolean;
  session: SessionInfo;
  account: Account | null;
  profiles: unknown[];
  profile: string | null;
  server: WorldStatus;
  home: unknown;
  store: unknown;
  storeError: string | null;
  bonds: unknown;
  myShop: unknown;
  tokens: number | null;
  paidTokens: number | null;
  client: ClientState | null;
  progress: ProgressEvent | null;
  busy: "signin" | "play" | "update" | null;
  status: string | null;
  settings: Settings;
  launcherUpdate: LauncherUpdateCheck | null;
  launcherUpdating: ProgressEvent | null;
  /** A launcher install is under way: from the page's decision to install until it fails. */
  launcherInstalling: boolean;
  route: string;
  dialog: DialogOptions | null;
  toast: Toast | null;
  signInUrl: string | null;
  signInError: string | null;
  purchase: unknown;
  ui: UiConfig;
}

export const kSignedOut: Readonly<SessionInfo> = Object.freeze({
  signedIn: false,
  username: null,
  avatarUrl: null,
  lastProfile: null,
});

/** What the page forgets when the player is signed out. */
export function signedOutFields(): Partial<PageState> {
  return { session: { ...kSignedOut }, account: null, profiles: [], profile: null, tokens: null, paidTokens: null };
}

export function initialState(route: string, ui: UiConfig): PageState {
  return {
    info: null,
    booted: false,
    session: { ...kSignedOut },
    account: null,
    profiles: [],
    profile: null,
    server: { ...kUnknownWorld },
    home: null,
    store: null,
    storeError: null,
    bonds: null,
    myShop: null,
    tokens: null,
    paidTokens: null,
    client: null,
    progress: null,
    busy: null,
    status: null,
    settings: { ...kDefaultSettings },
    launcherUpdate: null,
    launcherUpdating: null,
    launcherInstalling: false,
    route,
    dialog: null,
    toast: null,
    signInUrl: null,
    signInError: null,
    purchase: null,
    ui,
  };
}
