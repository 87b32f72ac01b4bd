import type { HostKind } from "../../contract";

export const kMemoryChoices = [512, 768, 1024, 1536, 2048, 3072, 4096] as const;

/** 1024 and above in gigabytes (a decimal only when needed), else megabytes. */
export function memoryLabel(mb: number): string {
  if (mb < 1024) return `${mb} MB`;
  const gb = mb / 1024;
  return `${Number.isInteger(gb) ? gb : Number(gb.toFixed(2))} GB`;
}

export interface PhoneHints {
  userAgent: string;
  /** navigator.userAgentData.mobile where the browser has it. */
  mobile?: boolean;
}

export function isPhone(h: PhoneHints): boolean {
  if (h.mobile === true) return true;
  return /iPhone|iPod/.test(h.userAgent) || /Android.*Mobile/.test(h.userAgent) || /Mobi/.test(h.userAgent);
}

export type GameRow = "look" | "graphics" | "memoryMb" | "channel" | "closeOnPlay";

/** The "Game" rows this host offers. */
export function gameRows(host: HostKind, phone: boolean): GameRow[] {
  if (host === "launcher") return ["look", "graphics", "memoryMb", "channel", "closeOnPlay"];
  return phone ? ["look"] : ["look", "graphics"];
}

/** "(3 backup codes left.)" and its singular. */
export function backupCodesLeft(n: number): string {
  return `(${n} backup code${n === 1 ? "" : "s"} left.)`;
}

export function rememberedDevicesLine(n: number): string {
  if (n <= 0) return "No remembered devices.";
  return `${n} remembered device${n === 1 ? "" : "s"}.`;
}

export function forgotToast(n: number): string {
  return n > 0 ? `Forgot ${n} remembered device${n === 1 ? "" : "s"}.` : "No remembered devices.";
}

/** The secret in groups of four, as an authenticator app asks for it. */
export function groupKey(secret: string): string {
  return (secret.replace(/\s+/g, "").match(/.{1,4}/g) ?? []).join(" ");
}
