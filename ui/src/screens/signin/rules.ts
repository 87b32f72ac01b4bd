export type SignInMode = "choose" | "account" | "register" | "recover" | "codes";

/** A code as typed, with every white space removed. */
export function squeezeCode(code: string): string {
  return code.replace(/\s+/g, "");
}

/**
 * The code fields' length: room for the six digits and the spaces a player types
 * between them ("123 456") or pastes around them; white space is removed before use.
 */
export const kCodeFieldMax = 12;

export function isSixDigits(code: string): boolean {
  return /^\d{6}$/.test(squeezeCode(code));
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
