// A short description of this computer, sent with sign-ins and two-factor confirmations.
import type { HostKind } from "../contract";
import type { Page } from "../shell/page";

function systemName(ua: string): string {
  if (/Windows/.test(ua)) return "Windows";
  if (/Mac OS X|Macintosh/.test(ua)) return /iPhone|iPad/.test(ua) ? "iOS" : "Mac";
  if (/Android/.test(ua)) return "Android";
  if (/Linux/.test(ua)) return "Linux";
  return "Unknown system";
}

function browserName(ua: string): string {
  if (/Edg\//.test(ua) || /Edge\//.test(ua)) return "Edge";
  if (/Firefox\//.test(ua)) return "Firefox";
  if (/Chrome\//.test(ua) || /CriOS\//.test(ua)) return "Chrome";
  if (/Safari\//.test(ua)) return "Safari";
  return "browser";
}

export function deviceLabel(ua: string, host: HostKind): string {
  return `${systemName(ua)}, ${host === "launcher" ? "desktop launcher" : browserName(ua)}`;
}

export function thisDeviceLabel(page: Page): string {
  return deviceLabel(globalThis.navigator?.userAgent ?? "", page.host.host);
}
