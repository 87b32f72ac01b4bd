// A stand-in for Discord's OAuth2 authorize page and the server's code exchange, so that
// "Sign in with Discord" works on one machine. The consent page sends the browser back to
// the redirect URI with the state and a one-time code; the exchange checks the PKCE
// verifier against the challenge before it signs anyone in.
import { createHash } from 'node:crypto';
import type { ServerResponse } from 'node:http';
import { type Accounts, newAccount } from './stores/accounts.js';
import { HttpError, badRequest, readBody } from './http.js';
import { newToken } from './secrets.js';

export const kDiscordClientId = '918273645501020304';
const kCodeLifetimeMs = 10 * 60 * 1000;

interface PendingCode {
  clientId: string;
  redirectUri: string;
  challenge: string;
  discordName: string;
  expires: number;
}

export function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]!);
}

function discordIdFor(name: string): string {
  // A stable 18-digit snowflake-like id per Discord name.
  const digest = createHash('sha256').update(name.toLowerCase()).digest();
  return (BigInt('0x' + digest.subarray(0, 8).toString('hex')) % 900000000000000000n + 100000000000000000n).toString();
}

export class DiscordStandIn {
  private codes = new Map<string, PendingCode>();

  constructor(
    private readonly accounts: Accounts,
    readonly loopbackRedirect: string,
    private readonly serverPort: () => number,
    private readonly base: () => string,
  ) {}

  // Redirect URIs we send browsers to: the launcher's loopback listener, or the page
  // itself on this server (browser host). Anything else would make this an open redirect.
  redirectAllowed(uri: string): boolean {
    if (uri === this.loopbackRedirect) return true;
    let url: URL;
    try {
      url = new URL(uri);
    } catch {
      return false;
    }
    const loopback = ['127.0.0.1', 'localhost', '[::1]'].includes(url.hostname);
    return url.protocol === 'http:' && loopback && Number(url.port) === this.serverPort() && url.pathname === '/' && url.search === '' && url.hash === '';
  }

  private checkRequest(q: URLSearchParams): { clientId: string; redirectUri: string; state: string; challenge: string } {
    const clientId = q.get('client_id') ?? '';
    const redirectUri = q.get('redirect_uri') ?? '';
    const challenge = q.get('code_challenge') ?? '';
    if (clientId !== kDiscordClientId) throw badRequest('Unknown application (client_id).');
    if (!this.redirectAllowed(redirectUri)) throw badRequest('The redirect_uri is not registered for this application.');
    if ((q.get('response_type') ?? 'code') !== 'code') throw badRequest('Only response_type=code is supported.');
    if (q.get('code_challenge_method') !== 'S256' || !/^[A-Za-z0-9_-]{43}$/.test(challenge)) {
      throw badRequest('A PKCE code_challenge with code_challenge_method=S256 is required.');
    }
    return { clientId, redirectUri, state: q.get('state') ?? '', challenge };
  }

  consentPage(res: ServerResponse, query: URLSearchParams): void {
    let request;
    try {
      request = this.checkRequest(query);
    } catch (e) {
      sendPage(res, 400, `<h1>Invalid sign-in request</h1><p>${escapeHtml((e as Error).message)}</p>`);
      return;
    }
    const hidden = ['client_id', 'redirect_uri', 'state', 'code_challenge', 'code_challenge_method', 'response_type', 'scope']
      .map((k) => `<input type="hidden" name="${k}" value="${escapeHtml(query.get(k) ?? '')}">`)
      .join('');
    sendPage(
      res,
      200,
      `<h1>Vexmoor wants to access your account</h1>
<p class="muted">This is the demo server's stand-in for Discord. It shares your name and avatar (scope: identify).</p>
<p class="muted">Returns you to ${escapeHtml(request.redirectUri)}</p>
<form method="post" action="/oauth2/authorize">${hidden}
<label>Discord name <input name="discord_name" value="Halvard" maxlength="32" pattern="[A-Za-z0-9_. ]{2,32}" required></label>
<div class="buttons"><button name="decision" value="cancel" formnovalidate class="cancel">Cancel</button>
<button name="decision" value="authorize" class="ok">Authorize</button></div></form>`,
    );
  }

  async decide(req: import('node:http').IncomingMessage, res: ServerResponse): Promise<void> {
    const form = new URLSearchParams((await readBody(req, 16 * 1024)).toString('utf8'));
    let request;
    try {
      request = this.checkRequest(form);
    } catch (e) {
      sendPage(res, 400, `<h1>Invalid sign-in request</h1><p>${escapeHtml((e as Error).message)}</p>`);
      return;
    }
    const back = new URL(request.redirectUri);
    if (form.get('decision') !== 'authorize') {
      back.searchParams.set('error', 'access_denied');
      back.searchParams.set('error_description', 'The resource owner or authorization server denied the request');
    } else {
      const name = (form.get('discord_name') ?? '').trim();
      if (!/^[A-Za-z0-9_. ]{2,32}$/.test(name)) {
        sendPage(res, 400, '<h1>Pick a Discord name</h1><p>2 to 32 letters, digits, spaces, dots or underscores.</p>');
        return;
      }
      const code = newToken(24);
      this.codes.set(code, {
        clientId: request.clientId,
        redirectUri: request.redirectUri,
        challenge: request.challenge,
        discordName: name,
        expires: this.accounts.now() + kCodeLifetimeMs,
      });
      back.searchParams.set('code', code);
    }
    back.searchParams.set('state', request.state);
    res.writeHead(302, { Location: back.toString(), 'Cache-Control': 'no-store', 'Content-Length': '0' });
    res.end();
  }

  exchange(body: { code: string; code_verifier: string; redirect_uri: string }) {
    const pending = this.codes.get(body.code);
    // A code works once, whatever the outcome.
    this.codes.delete(body.code);
    const now = this.accounts.now();
    for (const [code, p] of this.codes) if (p.expires <= now) this.codes.delete(code);
    if (!pending || pending.expires <= now) throw new HttpError(400, 'The Discord sign-in code is invalid or has expired. Try signing in again.');
    if (pending.redirectUri !== body.redirect_uri) throw new HttpError(400, 'The Discord sign-in came back to a different address. Try signing in again.');
    const challenge = createHash('sha256').update(body.code_verifier).digest('base64url');
    if (challenge !== pending.challenge) throw new HttpError(400, 'The Discord sign-in could not be verified. Try signing in again.');

    const discordId = discordIdFor(pending.discordName);
    return this.accounts.store.change((data) => {
      let account = data.accounts.find((a) => a.type === 'discord' && a.discord_id === discordId);
      if (!account) {
        account = newAccount(data, { type: 'discord', username: pending.discordName, discord_id: discordId, tokens: 250 });
        account.avatar_url = `${this.base()}/launcher/avatar/${account.id}.svg`;
      }
      const session = this.accounts.issueSession(data, account);
      return { session, discord: { id: discordId, username: account.username, avatar_url: account.avatar_url } };
    });
  }
}

export function sendPage(res: ServerResponse, status: number, inner: string): void {
  const html = `<!doctype html><html lang="en"><meta charset="utf-8"><title>Authorize - Vexmoor demo</title>
<meta name="viewport" content="width=device-width,initial-scale=1">
<style>body{background:#1a150f;color:#c8b89a;font:16px sans-serif;display:flex;justify-content:center;margin:0;padding-top:12vh}
main{background:#2b2419;border:2px solid #5a4a32;padding:24px 32px;max-width:440px}h1{color:#ff981f;font-size:20px}
.muted{font-size:14px}label{display:block;margin:16px 0;color:#fff}input{margin-left:8px;padding:4px}
.buttons{display:flex;gap:12px;justify-content:flex-end}button{padding:8px 18px;font-size:15px;border:0;cursor:pointer}
.ok{background:#2f7d32;color:#fff}.cancel{background:#444;color:#fff}</style><main>${inner}</main></html>`;
  const body = Buffer.from(html);
  res.writeHead(status, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': String(body.length), 'Cache-Control': 'no-store' });
  res.end(body);
}

export function avatarSvg(name: string, id: number): string {
  const hues = [18, 38, 140, 200, 270, 330];
  const hue = hues[id % hues.length];
  const letter = escapeHtml((name.trim()[0] ?? '?').toUpperCase());
  return `<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64"><rect width="64" height="64" rx="12" fill="hsl(${hue},45%,30%)"/><text x="32" y="43" font-family="sans-serif" font-size="32" font-weight="bold" text-anchor="middle" fill="#ffff00">${letter}</text></svg>`;
}
