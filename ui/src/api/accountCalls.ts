// The account's calls of the page API client.
import type { ApiClient } from "./client";
import { ApiError, optional } from "./apiError";

type Json = Record<string, unknown>;

export async function profiles(api: ApiClient): Promise<Json> {
  return api.req("GET", "/auth/profiles");
}

export async function creatorCode(api: ApiClient): Promise<Json | null> {
  return optional(() => api.req("GET", "/auth/v2/creator-code"), null);
}

export async function claimCreatorCode(api: ApiClient, code: string): Promise<string> {
  const answer = await api.req("POST", "/auth/v2/creator-code", { code: code.trim() });
  return typeof answer["message"] === "string" ? answer["message"] : "Creator code added.";
}

export async function linkCode(api: ApiClient): Promise<string> {
  const answer = await api.req("POST", "/auth/link-code", {});
  const code = answer["code"];
  if (typeof code !== "string" || code === "") throw new ApiError("The server did not return a code.", 500, answer);
  return code;
}

export interface TwofaStatus {
  enabled: boolean;
  backupCodesLeft: number;
  rememberedDevices: number;
}

const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);

export async function twofaStatus(api: ApiClient): Promise<TwofaStatus | null> {
  const answer = await optional(() => api.req("GET", "/auth/v2/2fa/status"), null);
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
  const answer = await api.req("POST", "/auth/v2/2fa/setup", {});
  const text = (k: string) => (typeof answer[k] === "string" ? (answer[k] as string) : "");
  return { secret: text("secret"), otpauthUri: text("otpauth_uri"), issuer: text("issuer") };
}

const strings = (v: unknown) => (Array.isArray(v) ? v.filter((x): x is string => typeof x === "string") : []);
const tokenOrNull = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

export async function twofaConfirm(api: ApiClient, code: string, remember: boolean, label: string) {
  const answer = await api.req("POST", "/auth/v2/2fa/confirm", { code, remember, label });
  return { backupCodes: strings(answer["backup_codes"]), deviceTrust: tokenOrNull(answer["device_trust"]) };
}

export async function twofaRemember(api: ApiClient, code: string, label: string): Promise<string | null> {
  return tokenOrNull((await api.req("POST", "/auth/v2/2fa/remember", { code, label }))["device_trust"]);
}

export async function twofaDeviceTrusted(api: ApiClient, deviceTrust: string): Promise<boolean> {
  return (await api.req("POST", "/auth/v2/2fa/device", { device_trust: deviceTrust }))["trusted"] === true;
}

export async function twofaForgetDevices(api: ApiClient): Promise<number> {
  return num((await api.req("POST", "/auth/v2/2fa/forget-devices", {}))["forgotten"]);
}

export async function twofaDisable(api: ApiClient, code: string): Promise<void> {
  await api.req("POST", "/auth/v2/2fa/disable", { code });
}
