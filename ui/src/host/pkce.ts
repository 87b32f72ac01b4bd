export function base64Url(bytes: Uint8Array): string {
  let binary = "";
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

export function randomToken(byteCount: number): string {
  const bytes = new Uint8Array(byteCount);
  crypto.getRandomValues(bytes);
  return base64Url(bytes);
}

export async function codeChallenge(verifier: string): Promise<string> {
  const digest = await crypto.subtle.digest("SHA-256", new TextEncoder().encode(verifier));
  return base64Url(new Uint8Array(digest));
}

export const kDiscordAuthorize = "https://discord.com/oauth2/authorize";

/**
 * The authorize page the server's configuration names instead of Discord's (a stand-in
 * on a demo server): an https address, or one on the page's own origin; null otherwise,
 * and then Discord's is used. Anything else could send the player's browser anywhere.
 */
export function configuredAuthorize(value: unknown, pageAddress: string): string | null {
  if (typeof value !== "string" || value === "") return null;
  let url: URL;
  try {
    url = new URL(value);
  } catch {
    return null;
  }
  if (url.username !== "" || url.password !== "" || url.search !== "" || url.hash !== "") return null;
  const own = url.protocol === "http:" && url.origin === new URL(pageAddress).origin;
  return url.protocol === "https:" || own ? url.toString() : null;
}

export function authorizeUrl(p: {
  clientId: string;
  redirectUri: string;
  state: string;
  challenge: string;
  /** Discord's authorize page unless the server names a stand-in. */
  endpoint?: string;
}): string {
  const query = [
    ["client_id", p.clientId],
    ["response_type", "code"],
    ["scope", "identify"],
    ["redirect_uri", p.redirectUri],
    ["state", p.state],
    ["code_challenge", p.challenge],
    ["code_challenge_method", "S256"],
  ]
    .map(([k, v]) => `${k}=${encodeURIComponent(v)}`)
    .join("&");
  return `${p.endpoint ?? kDiscordAuthorize}?${query}`;
}
