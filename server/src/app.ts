// The demo game server: the launcher core's calls, the page's calls, the update feed,
// the Discord stand-in and the built page, on one origin.
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { Accounts, newAccount, publicAccount } from './accounts.js';
import { sampleRenders, spritePng } from './art.js';
import { DiscordStandIn, avatarSvg, kDiscordClientId } from './discord.js';
import { Feed, sendFile } from './feed.js';
import { kLauncherFeedPath, launcherFeedDocument, launcherPackage, launcherRelease } from './launcherFeed.js';
import { type Ctx, HttpError, Reply, Router, badRequest, bearerOf, flag, readBody, readJson, sendError, sendJson, text } from './http.js';
import { RenderStore, checkKind, checkObjId, parseSince } from './renders.js';
import { hashPassword, newCode, newToken } from './secrets.js';
import { serveStatic } from './statics.js';
import { type Data, Store } from './store.js';
import { kCreatorCodes, kNavigation, kStrings, playersOnline, sampleCharacters } from './world.js';

export interface ServerOptions {
  host?: string;
  port?: number;
  dataDir: string;
  clientDir: string; // where the built jars are
  uiDir?: string | null;
  redirectPort?: number;
  runtime?: boolean;
  feedRate?: number | null; // bytes per second for the feed's files; unlimited when absent
  launcherVersion?: string | null; // the launcher version the feed offers; this tree's when absent
  launcherPackage?: string | null; // its package, signed in FILE.minisig
  sampleAccount?: { username: string; password: string } | null;
  clock?: () => number;
  log?: (line: string) => void;
}

const kLaunchTokenMs = 5 * 60 * 1000;
const kLinkCodeMs = 10 * 60 * 1000;
const kCreatorWindowMs = 14 * 24 * 60 * 60 * 1000;
const kMaxRenderUpload = 32 * 1024 * 1024;

export const kDefaultRedirectPort = 47813;

export interface DemoServer {
  server: Server;
  base: string;
  store: Store;
  accounts: Accounts;
  feed: Feed;
  close(): Promise<void>;
}

export async function seedSampleAccount(data: Data, sample: { username: string; password: string }): Promise<void> {
  const password = await hashPassword(sample.password);
  let nextCharacter = data.next_character_id;
  const characters = sampleCharacters(() => nextCharacter++);
  data.next_character_id = nextCharacter;
  newAccount(data, {
    type: 'vexmoor',
    username: sample.username,
    password,
    admin: true,
    tokens: 12_480,
    paid_tokens: 9_600,
    characters,
    created_at: new Date(Date.now() - 40 * 24 * 60 * 60 * 1000).toISOString(),
  });
}

export async function startServer(options: ServerOptions): Promise<DemoServer> {
  const log = options.log ?? ((line: string) => process.stderr.write(line + '\n'));
  const clock = options.clock ?? Date.now;
  let seedData: Data | null = null;
  const store = Store.open(options.dataDir, (data) => {
    seedData = data;
  });
  if (seedData && options.sampleAccount) {
    await seedSampleAccount(seedData, options.sampleAccount);
    store.save();
  }
  const accounts = new Accounts(store, clock);
  const renders = new RenderStore(join(options.dataDir, 'renders'));
  if (seedData) for (const r of sampleRenders(clock())) renders.put(r.objId, r.kind, r.zip);
  const launchTokens = new Map<string, { accountId: number; characterId: number; displayName: string; expires: number }>();
  const linkCodes = new Map<string, { accountId: number; expires: number }>();

  const server = createServer();
  let base = '';
  const feed = new Feed('', options.clientDir, options.dataDir);
  const redirect = `http://127.0.0.1:${options.redirectPort ?? kDefaultRedirectPort}/callback`;
  const discord = new DiscordStandIn(accounts, redirect, () => (server.address() as AddressInfo).port, () => base);

  const api = new Router();

  // --- the launcher core's calls ---
  api.get('/launcher/config', (ctx) => ({
    oauth_enabled: true,
    discord_client_id: kDiscordClientId,
    // The browser host comes back to the page itself; the launcher to its loopback listener.
    redirect_uri: ctx.viaApiPrefix ? `${pageOrigin(ctx.req)}/` : redirect,
  }));

  // The origin the browser used for the page, when it is one of our loopback names
  // (127.0.0.1, localhost); otherwise our own address. Page storage is per origin.
  function pageOrigin(req: IncomingMessage): string {
    const m = /^(127\.0\.0\.1|localhost|\[::1\]):(\d{1,5})$/.exec(req.headers.host ?? '');
    const port = (server.address() as AddressInfo).port;
    return m && Number(m[2]) === port ? `http://${m[1]}:${port}` : base;
  }

  api.post('/auth/discord/exchange', async (ctx) => {
    const body = await ctx.json();
    return discord.exchange({
      code: text(body, 'code', { max: 512 }),
      code_verifier: text(body, 'code_verifier', { max: 128 }),
      redirect_uri: text(body, 'redirect_uri', { max: 512 }),
    });
  });

  api.post('/auth/account/sign-in', async (ctx) => {
    const body = await ctx.json();
    const username = text(body, 'username', { max: 64 });
    const password = text(body, 'password', { max: 128 });
    if (username.trim() === '' || password === '') throw badRequest('Enter your username and password.');
    return accounts.signIn({
      username,
      password,
      code: text(body, 'code', { required: false, max: 16 }),
      remember: flag(body, 'remember'),
      device_trust: text(body, 'device_trust', { required: false, max: 256 }),
      label: text(body, 'label', { required: false, max: 120 }),
    });
  });

  api.post('/auth/account/register', async (ctx) => {
    const body = await ctx.json();
    return accounts.register(text(body, 'username', { max: 64 }), text(body, 'password', { max: 1024 }));
  });

  api.post('/auth/account/recover', async (ctx) => {
    const body = await ctx.json();
    return accounts.recover(text(body, 'username', { max: 64 }), text(body, 'recovery_code', { max: 64 }), text(body, 'password', { max: 1024 }));
  });

  api.post('/auth/logout', (ctx) => {
    accounts.endSession(ctx.bearer);
    return {};
  });

  api.post('/auth/launch-token', async (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    const body = await ctx.json();
    const deviceTrust = text(body, 'device_trust', { required: false, max: 256 });
    const character = account.characters[0];
    const token = newToken(24);
    const now = clock();
    for (const [t, v] of launchTokens) if (v.expires <= now) launchTokens.delete(t);
    const displayName = character?.display_name ?? account.username;
    const accountId = character?.account_id ?? account.id;
    launchTokens.set(token, { accountId: account.id, characterId: accountId, displayName, expires: now + kLaunchTokenMs });
    return {
      token,
      account_id: accountId,
      display_name: displayName,
      expires_in: kLaunchTokenMs / 1000,
      device_trusted: deviceTrust !== '' && accounts.deviceTrusted(account, deviceTrust),
    };
  });

  // The game server redeems a launch token once.
  api.post('/game/redeem', async (ctx) => {
    const body = await ctx.json();
    const token = text(body, 'token', { max: 256 });
    const entry = launchTokens.get(token);
    launchTokens.delete(token);
    if (!entry || entry.expires <= clock()) throw new HttpError(401, 'That launch token is not valid any more.');
    return { account_id: entry.characterId, display_name: entry.displayName };
  });

  api.get(/^\/launcher\/renders\/(?<objId>[^/]+)\/(?<kind>[^/]+)$/, (ctx) => {
    const objId = checkObjId(ctx.params.objId);
    const kind = checkKind(ctx.params.kind);
    const found = renders.newer(objId, kind, parseSince(ctx.query.get('since')));
    if (!found) return new Reply(304, undefined);
    return new Reply(200, found.zip, { 'Content-Type': 'application/zip', 'X-Render-Time': found.time });
  });

  api.post(/^\/auth\/admin\/renders\/(?<objId>[^/]+)\/(?<kind>[^/]+)$/, async (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    if (!account.admin) throw new HttpError(403, 'Only staff accounts can upload renders.');
    const objId = checkObjId(ctx.params.objId);
    const kind = checkKind(ctx.params.kind);
    const info = renders.put(objId, kind, await ctx.raw(kMaxRenderUpload));
    return { ok: true, time: info.time, frames: info.frames };
  });

  api.get(/^\/launcher\/avatar\/(?<id>\d{1,9})\.svg$/, (ctx) => {
    const account = accounts.byId(Number(ctx.params.id));
    if (!account) throw new HttpError(404, 'No such avatar.');
    return new Reply(200, avatarSvg(account.username, account.id), { 'Content-Type': 'image/svg+xml' });
  });

  // --- the page's calls ---
  api.get('/launcher/status', () => ({ players: playersOnline(clock()), updating: false, world: 'Hollowmere' }));

  api.get('/launcher/v2/ui', () => ({ nav: kNavigation, strings: kStrings }));

  api.get(/^\/launcher\/v2\/sprite\/(?<id>\d{1,6})\.png$/, (ctx) => {
    const png = spritePng(ctx.params.id);
    if (!png) throw new HttpError(404, 'No such sprite.');
    return new Reply(200, png, { 'Content-Type': 'image/png', 'Cache-Control': 'public, max-age=86400' });
  });

  api.get('/auth/profiles', (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    return {
      discord: publicAccount(account),
      profiles: account.characters.map((c) => ({ ...c, donated: `£${(c.donated_cents / 100).toFixed(2)}` })),
      tokens: account.tokens,
      paid_tokens: account.paid_tokens,
    };
  });

  api.get('/auth/v2/wallet', (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    return { tokens: account.tokens, paid_tokens: account.paid_tokens };
  });

  api.get('/auth/v2/creator-code', (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    const until = Date.parse(account.created_at) + kCreatorWindowMs;
    return {
      eligible: account.creator_code === null && clock() < until,
      until: new Date(until).toISOString(),
      code: account.creator_code,
    };
  });

  api.post('/auth/v2/creator-code', async (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    const code = text(await ctx.json(), 'code', { max: 24 }).trim().toUpperCase();
    if (account.creator_code !== null) throw new HttpError(409, 'You already support a creator.');
    if (clock() >= Date.parse(account.created_at) + kCreatorWindowMs) throw new HttpError(400, 'Creator codes can only be added in your first two weeks.');
    const creator = kCreatorCodes[code];
    if (!creator) throw new HttpError(400, 'There is no creator with that code.');
    store.change((data) => {
      data.accounts.find((a) => a.id === account.id)!.creator_code = code;
    });
    return { message: `Creator code added. ${creator} thanks you!` };
  });

  api.post('/auth/link-code', (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    const now = clock();
    for (const [c, v] of linkCodes) if (v.expires <= now || v.accountId === account.id) linkCodes.delete(c);
    const code = newCode(1, 6);
    linkCodes.set(code, { accountId: account.id, expires: now + kLinkCodeMs });
    return { code, expires_in: kLinkCodeMs / 1000 };
  });

  api.get('/auth/v2/2fa/status', (ctx) => accounts.twofaStatus(accounts.requireSession(ctx.bearer)));
  api.post('/auth/v2/2fa/setup', (ctx) => accounts.twofaSetup(accounts.requireSession(ctx.bearer)));
  api.post('/auth/v2/2fa/confirm', async (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    const body = await ctx.json();
    return accounts.twofaConfirm(account, text(body, 'code', { max: 16 }), flag(body, 'remember'), text(body, 'label', { required: false, max: 120 }));
  });
  api.post('/auth/v2/2fa/remember', async (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    const body = await ctx.json();
    return accounts.twofaRemember(account, text(body, 'code', { max: 16 }), text(body, 'label', { required: false, max: 120 }));
  });
  api.post('/auth/v2/2fa/device', async (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    const token = text(await ctx.json(), 'device_trust', { required: false, max: 256 });
    return { trusted: token !== '' && accounts.deviceTrusted(account, token) };
  });
  api.post('/auth/v2/2fa/forget-devices', (ctx) => accounts.twofaForgetDevices(accounts.requireSession(ctx.bearer)));
  api.post('/auth/v2/2fa/disable', async (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    return accounts.twofaDisable(account, text(await ctx.json(), 'code', { max: 32 }));
  });

  // --- everything outside the API ---
  const release = launcherRelease(options.launcherVersion ?? null, options.launcherPackage ?? null);
  const site = new Router();
  site.get(kLauncherFeedPath, () => launcherFeedDocument(base, release, new Date(clock())));
  site.get(/^\/downloads\/launcher\/[A-Za-z0-9._+-]+$/, (ctx) => {
    const pkg = launcherPackage(release, ctx.path);
    if (!pkg) throw new HttpError(404, 'No such launcher package.');
    sendFile(ctx.req, ctx.res, pkg, 'application/octet-stream', options.feedRate ?? null);
    return undefined;
  });
  site.get('/feed/version.properties', () => new Reply(200, feed.manifest('stable'), { 'Content-Type': 'text/plain; charset=utf-8' }));
  site.get('/feed/version-beta.properties', () => new Reply(200, feed.manifest('beta'), { 'Content-Type': 'text/plain; charset=utf-8' }));
  site.get(/^\/feed\/(?<name>[A-Za-z0-9._+-]+\.(?:jar|zip))$/, (ctx) => {
    const file = feed.file(ctx.params.name);
    if (!file) throw new HttpError(404, 'No such file in the feed.');
    sendFile(ctx.req, ctx.res, file, ctx.params.name.endsWith('.jar') ? 'application/java-archive' : 'application/zip', options.feedRate ?? null);
    return undefined;
  });
  site.get('/oauth2/authorize', (ctx) => {
    discord.consentPage(ctx.res, ctx.query);
    return undefined;
  });
  site.post('/oauth2/authorize', async (ctx) => {
    await discord.decide(ctx.req, ctx.res);
    return undefined;
  });

  const uiDir = options.uiDir && existsSync(options.uiDir) ? options.uiDir : null;

  async function handle(req: IncomingMessage, res: ServerResponse): Promise<void> {
    const url = new URL(req.url ?? '/', 'http://localhost');
    const method = (req.method ?? 'GET').toUpperCase();
    let path = url.pathname;
    let viaApiPrefix = false;
    if (path === '/api' || path.startsWith('/api/')) {
      path = path.slice(4) || '/';
      viaApiPrefix = true;
    }
    let found = (viaApiPrefix ? api : site).match(method, path);
    if (!viaApiPrefix && found instanceof HttpError && found.status === 404) found = api.match(method, path);
    if (found instanceof HttpError) {
      if (!viaApiPrefix && (method === 'GET' || method === 'HEAD') && uiDir && found.status === 404) {
        if (serveStatic(uiDir, req, res, path)) return;
      }
      if (!viaApiPrefix && path === '/' && (method === 'GET' || method === 'HEAD')) {
        sendLanding(res);
        return;
      }
      throw found;
    }
    const ctx: Ctx = {
      req,
      res,
      method,
      path,
      query: url.searchParams,
      params: found.params,
      viaApiPrefix,
      bearer: bearerOf(req),
      json: () => readJson(req),
      raw: (limit) => readBody(req, limit),
    };
    const result = await found.handler(ctx);
    if (res.headersSent || res.writableEnded) return;
    if (result instanceof Reply) {
      if (typeof result.body === 'string' || result.body instanceof Buffer || result.body === undefined) {
        const body = result.body === undefined ? Buffer.alloc(0) : Buffer.from(result.body);
        res.writeHead(result.status, { 'Content-Length': String(body.length), 'Cache-Control': 'no-store', ...result.headers });
        res.end(method === 'HEAD' ? undefined : body);
      } else sendJson(res, result.status, result.body, result.headers);
      return;
    }
    sendJson(res, 200, result ?? {});
  }

  server.on('request', (req, res) => {
    handle(req, res).catch((e: unknown) => {
      const error = e instanceof HttpError ? e : new HttpError(500, 'Something went wrong on the server. Try again.');
      if (!(e instanceof HttpError)) log(`error: ${req.method} ${req.url}: ${(e as Error)?.stack ?? e}`);
      if (res.headersSent) {
        res.destroy();
        return;
      }
      // Drain what the client is still sending so it reads our answer, not a reset.
      req.resume();
      sendError(res, error);
    });
  });
  server.on('clientError', (_err, socket) => {
    const body = '{"error":"The request is not readable."}';
    if (socket.writable) socket.end(`HTTP/1.1 400 Bad Request\r\nContent-Type: application/json\r\nContent-Length: ${Buffer.byteLength(body)}\r\nConnection: close\r\n\r\n${body}`);
    else socket.destroy();
  });

  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port ?? 0, options.host ?? '127.0.0.1', () => resolve());
  });
  const address = server.address() as AddressInfo;
  base = `http://${address.family === 'IPv6' ? `[${address.address}]` : address.address}:${address.port}`;
  feed.base = base;

  if (options.runtime) {
    feed.prepareRuntime(log).catch((e) => log(`runtime: failed: ${(e as Error).message}`));
  }

  return {
    server,
    base,
    store,
    accounts,
    feed,
    close: () =>
      new Promise<void>((resolve) => {
        server.close(() => resolve());
        server.closeAllConnections();
      }),
  };
}

function sendLanding(res: ServerResponse): void {
  const html = `<!doctype html><meta charset="utf-8"><title>Vexmoor demo server</title>
<body style="background:#1a150f;color:#c8b89a;font:16px sans-serif;padding:40px"><h1 style="color:#ff981f">Vexmoor demo server</h1>
<p>The page is not built yet: run <code>npm --prefix ui run build</code> and restart the server to see it here.</p>
<p>The update manifest is at <a style="color:#ffff00" href="/feed/version.properties">/feed/version.properties</a>.</p></body>`;
  const body = Buffer.from(html);
  res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': String(body.length) });
  res.end(res.req?.method === 'HEAD' ? undefined : body);
}
