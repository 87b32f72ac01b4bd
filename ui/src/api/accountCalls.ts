// The account's calls of the page API client. Under either mock flag the
// account is canned, so these answer sample data without a server.
import type { ApiClient } from "../../api/client";
import { ApiError, optional } from "../../api/apiError";
import { kMockAccount, kMockWallet } from "../../api/mockData";

type Json = Record<string, unknown>;

const kMockProfiles = [
  {
    account_id: 88120,
    login_username: "ashwick",
    display_name: "Ashwick",
    stats: { combat_level: 87, total_level: 1342, class: "Ranger", playtime_minutes: 9120 },
    donated_cents: 2500,
    donated: "£25.00",
    rank: { name: "Warden", colour: "#7fd36b" },
  },
  {
    account_id: 88121,
    login_username: "ember_ash",
    display_name: "Ember Ash",
    stats: { combat_level: 34, total_level: 402, class: "Mage", playtime_minutes: 800 },
    donated_cents: 0,
    donated: "£0.00",
    rank: null,
  },
];

const canned = (api: ApiClient) => api.mock !== false;

export async function profiles(api: ApiClient): Promise<Json> {
  if (canned(api)) return { discord: { ...kMockAccount }, profiles: kMockProfiles, ...kMockWallet };
  return api.req("GET", "/auth/profiles");
}

export async function creatorCode(api: ApiClient): Promise<Json | null> {
  if (canned(api)) return { eligible: false, until: null, code: null };
  return optional(() => api.req("GET", "/auth/v2/creator-code"), null);
}

export async function claimCreatorCode(api: ApiClient, code: string): Promise<string> {
  const answer = canned(api) ? {} : await api.req("POST", "/auth/v2/creator-code", { code: code.trim() });
  return typeof answer["message"] === "string" ? answer["message"] : "Creator code added.";
}

export async function linkCode(api: ApiClient): Promise<string> {
  const answer = canned(api) ? { code: "K7Q2MX" } : await api.req("POST", "/auth/link-code", {});
  const code = answer["code"];
  if (typeof code !== "string" || code === "") throw new ApiError("The server did not return a code.", 500, answer);
  return code;
}

// Two-factor state of the canned account, so the panel can be tried in mock mode.
const mock2fa = { enabled: false, backup_codes_left: 0, remembered_devices: 0 };

export interface TwofaStatus {
  enabled: boolean;
  backupCodesLeft: number;
  rememberedDevices: number;
}

const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);

export async function twofaStatus(api: ApiClient): Promise<TwofaStatus | null> {
  const answer = canned(api) ? { ...mock2fa } : await optional(() => api.req("GET", "/auth/v2/2fa/status"), null);
  if (answer === null) return null;
  return {
    enabled: answer["enabled"] === true,
    backupCodesLeft: num(answer["backup_codes_left"]),
    rememberedDevices: num(answer["remembered_devices"]),
  };
}

export interface TwofaSetup {
  secret: string;
  otpauthUri: string;
  issuer: string;
}

export async function twofaSetup(api: ApiClient): Promise<TwofaSetup> {
  const answer = canned(api)
    ? { secret: "JBSWY3DPEHPK3PXPJBSWY3DP", otpauth_uri: "otpauth://totp/Vexmoor:Ashwick?secret=JBSWY3DPEHPK3PXPJBSWY3DP&issuer=Vexmoor", issuer: "Vexmoor" }
    : await api.req("POST", "/auth/v2/2fa/setup", {});
  const text = (k: string) => (typeof answer[k] === "string" ? (answer[k] as string) : "");
  return { secret: text("secret"), otpauthUri: text("otpauth_uri"), issuer: text("issuer") };
}

const strings = (v: unknown) => (Array.isArray(v) ? v.filter((x): x is string => typeof x === "string") : []);
const tokenOrNull = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

export async function twofaConfirm(api: ApiClient, code: string, remember: boolean, label: string) {
  if (canned(api)) {
    Object.assign(mock2fa, { enabled: true, backup_codes_left: 8, remembered_devices: remember ? 1 : 0 });
    return { backupCodes: ["4KX9-PL2M", "Q8RT-ZW3N", "7HJD-VB6C", "M2NF-X9QK", "R5TY-HU8P", "C3WE-LK7D", "Z6BG-NM4S", "P9VA-YT2J"], deviceTrust: remember ? "mock-trust" : null };
  }
  const answer = await api.req("POST", "/auth/v2/2fa/confirm", { code, remember, label });
  return { backupCodes: strings(answer["backup_codes"]), deviceTrust: tokenOrNull(answer["device_trust"]) };
}

export async function twofaRemember(api: ApiClient, code: string, label: string): Promise<string | null> {
  if (canned(api)) {
    mock2fa.remembered_devices += 1;
    return "mock-trust";
  }
  return tokenOrNull((await api.req("POST", "/auth/v2/2fa/remember", { code, label }))["device_trust"]);
}

export async function twofaDeviceTrusted(api: ApiClient, deviceTrust: string): Promise<boolean> {
  if (canned(api)) return deviceTrust === "mock-trust";
  return (await api.req("POST", "/auth/v2/2fa/device", { device_trust: deviceTrust }))["trusted"] === true;
}

export async function twofaForgetDevices(api: ApiClient): Promise<number> {
  if (canned(api)) {
    const n = mock2fa.remembered_devices;
    mock2fa.remembered_devices = 0;
    return n;
  }
  return num((await api.req("POST", "/auth/v2/2fa/forget-devices", {}))["forgotten"]);
}

export async function twofaDisable(api: ApiClient, code: string): Promise<void> {
  if (canned(api)) {
    Object.assign(mock2fa, { enabled: false, backup_codes_left: 0, remembered_devices: 0 });
    return;
  }
  await api.req("POST", "/auth/v2/2fa/disable", { code });
}
