import type { HostKind } from "../../contract";

export type SignInMode = "choose" | "account" | "register" | "recover" | "codes";

/** The action's failure sentence as the page shows it: first letter in upper case. */
export function upperFirst(text: string): string {
  return text === "" ? text : text[0]!.toUpperCase() + text.slice(1);
}

/** A code as typed, with every white space removed. */
export function squeezeCode(code: string): string {
  return code.replace(/\s+/g, "");
}

export function isSixDigits(code: string): boolean {
  return /^\d{6}$/.test(squeezeCode(code));
}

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

/** A short description of this computer, sent with sign-ins and two-factor confirmations. */
export function deviceLabel(ua: string, host: HostKind): string {
  return `${systemName(ua)}, ${host === "launcher" ? "desktop launcher" : browserName(ua)}`;
}

export interface SignInFields {
  username: string;
  password: string;
  code: string;
}

/** The first failing check of a form action, or null when it may run. */
export function signInProblem(f: SignInFields, codeStep: boolean): string | null {
  if (f.username.trim() === "" || f.password === "") return "Enter your username and password.";
  if (codeStep && !isSixDigits(f.code)) return "Enter the 6-digit code from your authenticator app.";
  return null;
}

export function registerProblem(password: string, again: string): string | null {
  if (password !== again) return "The passwords are not the same.";
  if (password.length < 8) return "Passwords must be at least 8 characters long.";
  return null;
}

// The server judges the length of a recovered password.
export function recoverProblem(password: string, again: string): string | null {
  return password === again ? null : "The passwords are not the same.";
}
