import { createHash } from "node:crypto";
import { createServer, type IncomingMessage, type Server } from "node:http";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { BrowserEnv } from "./browserEnv";
import { createBrowserHost, kClientMessage, kKeys } from "./browserHost";
import { safeStore } from "./storage";

// A real HTTP server on 127.0.0.1 standing in for the game's web site.
interface Seen {
  method: string;
  path: string;
  auth: string | undefined;
  type: string | undefined;
  body: string;
}
type Reply = { status?: number; body?: unknown; type?: string };

const replies = new Map<string, Reply>();
const seen: Seen[] = [];
let server: Server;
let base = "";

const readBody = (req: IncomingMessage) =>
  new Promise<string>((resolve) => {
    let text = "";
    req.on("data", (c) => (text += c));
    req.on("end", () => resolve(text));
  });

beforeAll(async () => {
  server = createServer(async (req, res) => {
    const path = new URL(req.url ?? "/", "http://x").pathname;
    seen.push({ method: req.method ?? "", path, auth: req.headers.authorization, type: req.headers["content-type"], body: await readBody(req) });
    const reply = replies.get(`${req.method} ${path}`) ?? { status: 404, body: "nothing here", type: "text/plain" };
    const body = typeof reply.body === "string" ? reply.body : JSON.stringify(reply.body ?? {});
    res.writeHead(reply.status ?? 200, { "content-type": reply.type ?? "application/json" });
    res.end(body);
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const address = server.address();
  base = `http://127.0.0.1:${typeof address === "object" && address ? address.port : 0}`;
});
afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())));

function memory() {
  const data = new Map<string, string>();
  const storage = {
    getItem: (k: string) => data.get(k) ?? null,
    setItem: (k: string, v: string) => void data.set(k, v),
    removeItem: (k: string) => void data.delete(k),
  } as unknown as Storage;
  return { data, store: safeStore(() => storage) };
}

function env(address = `${base}/`) {
  const local = memory();
  const session = memory();
  const events = { tabs: [] as string[], tabsWithSession: [] as string[], replacedPage: [] as string[], replacedAddress: [] as string[], logs: [] as string[] };
  let here = address;
  const e: BrowserEnv = {
    fetch: (input, init) => fetch(input, init),
    address: () => here,
    replacePage: (url) => events.replacedPage.push(url),
    replaceAddress: (url) => {
      events.replacedAddress.push(url);
      here = new URL(url, here).toString();
    },
    openTab: (url, withSession) => {
      events.tabs.push(url);
      if (withSession) events.tabsWithSession.push(url);
    },
    local: local.store,
    session: session.store,
    log: (message) => events.logs.push(message),
    links: { webClientUrl: "/play/?look=old", downloadUrl: "/download", discordInvite: "https://discord.test/x" },
  };
  return { env: e, local: local.data, session: session.data, events };
}

beforeEach(() => {
  replies.clear();
  seen.length = 0;
});

describe("browser host requests", () => {
  it("sends the stored token and the JSON body, and answers the text as it came", async () => {
    replies.set("POST /api/things", { status: 201, body: "plain text" });
    const t = env();
    t.local.set(kKeys.session, "tok");
    const host = createBrowserHost(t.env);
    expect(await host.http("POST", "/things", { a: 1 })).toEqual({ status: 201, body: "plain text" });
    expect(seen[0]).toMatchObject({ auth: "Bearer tok", type: "application/json", body: '{"a":1}' });
  });

  it("sends no token and no content type when there is neither", async () => {
    replies.set("GET /api/things", { body: {} });
    await createBrowserHost(env().env).http("GET", "/things");
    expect(seen[0]).toMatchObject({ auth: undefined, type: undefined, body: "" });
  });

  it("forgets the session on a 401 so the next session call is signed out", async () => {
    replies.set("GET /api/auth/profiles", { status: 401, body: { error: "Session expired." } });
    const t = env();
    t.local.set(kKeys.session, "old");
    const host = createBrowserHost(t.env);
    expect((await host.session()).signedIn).toBe(true);
    await host.http("GET", "/auth/profiles");
    expect((await host.session()).signedIn).toBe(false);
  });

  it("lets network failures through as errors", async () => {
    const t = env("http://127.0.0.1:1/");
    await expect(createBrowserHost(t.env).http("GET", "/x")).rejects.toThrow();
  });
});

describe("browser host desktop-only operations", () => {
  const host = () => createBrowserHost(env().env);
  it.each([
    ["updateClient", () => host().updateClient(), "Installing the client needs the Vexmoor launcher app."],
    ["play", () => host().play({ displayName: "A" }), "Playing the desktop client needs the Vexmoor launcher app."],
    ["installLauncherUpdate", () => host().installLauncherUpdate(), "Updating needs the Vexmoor launcher app."],
    ["pauseUpdate", () => host().pauseUpdate(), "No update is running."],
    ["resumeUpdate", () => host().resumeUpdate(), "No update is running."],
    ["cancelUpdate", () => host().cancelUpdate(), "No update is running."],
  ])("%s declines with its sentence", async (_name, call, sentence) => {
    await expect(call()).rejects.toThrow(sentence);
  });

  it("answers the quiet operations without a server", async () => {
    const h = host();
    expect(await h.checkLauncherUpdate()).toEqual({ current: "web", available: false });
    expect(await h.render("icon", null, 5)).toBeNull();
    expect(h.window).toBeNull();
    expect(typeof h.onProgress(() => {})).toBe("function");
  });

  it("offers window operations that do nothing under ?chrome", () => {
    const h = createBrowserHost(env(`${base}/?chrome`).env);
    expect(h.window).not.toBeNull();
    expect(() => h.window?.close()).not.toThrow();
  });

  it("reports itself with the query's mock flag", async () => {
    const info = await createBrowserHost(env(`${base}/?mock=auth`).env).info();
    expect(info).toMatchObject({ host: "browser", version: "2.0.0-web", platform: "web", apiBase: "/api", manifestUrl: "/feed/version.properties", mock: "auth" });
  });
});

describe("browser host client state", () => {
  it("reads the version and change log from the feed", async () => {
    replies.set("GET /feed/version.properties", { body: "# feed\nversion=1.8.0\nchangelog=Boats float now.\n", type: "text/plain" });
    const state = await createBrowserHost(env().env).clientState();
    expect(state).toEqual({
      installed: null,
      remote: "1.8.0",
      upToDate: false,
      offline: false,
      runtime: null,
      running: false,
      canPlay: false,
      message: kClientMessage,
      changelog: "Boats float now.",
    });
  });

  it.each([
    ["a missing feed", () => `${base}/`],
    ["an unreachable server", () => "http://127.0.0.1:1/"],
  ])("reports offline for %s", async (_name, address) => {
    const state = await createBrowserHost(env(address()).env).clientState();
    expect(state).toMatchObject({ offline: true, remote: null, changelog: null, message: kClientMessage });
  });
});

describe("browser host settings and profile", () => {
  it.each([
    ["missing", undefined, "hd"],
    ["unreadable", "{", "hd"],
    ["partial", '{"graphics":"sd"}', "sd"],
  ])("%s stored settings", async (_name, stored, graphics) => {
    const t = env();
    if (stored !== undefined) t.local.set(kKeys.settings, stored);
    const settings = await createBrowserHost(t.env).settings();
    expect(settings.graphics).toBe(graphics);
    expect(settings.memoryMb).toBe(2048);
  });

  it("stores settings and the last profile under their keys", async () => {
    const t = env();
    const host = createBrowserHost(t.env);
    await host.saveSettings({ graphics: "sd", memoryMb: 1024, channel: "beta", closeOnPlay: true, look: "classic", downloadLimitKiB: 512, interfaceSize: 125 });
    await host.saveLastProfile("ashwick");
    expect(JSON.parse(t.local.get(kKeys.settings) ?? "")).toMatchObject({ channel: "beta" });
    expect((await host.session()).lastProfile).toBe("ashwick");
  });

  it.each([
    ["account", "account"],
    ["register", "register"],
    ["other", null],
  ])("sign-in mode %s is read once", (stored, mode) => {
    const t = env();
    t.session.set(kKeys.signinMode, stored);
    const host = createBrowserHost(t.env);
    expect(host.signInMode?.()).toBe(mode);
    expect(host.signInMode?.()).toBeNull();
  });
});

describe("browser host continue to game", () => {
  it.each([
    ["signed in after a Play visit goes on", "play", "tok", 1],
    ["signed out stays", "play", null, 0],
    ["not from Play stays", "other", "tok", 0],
  ])("%s", async (_name, after, token, replaced) => {
    const t = env();
    t.session.set(kKeys.after, after);
    if (token) t.local.set(kKeys.session, token);
    await createBrowserHost(t.env).continueToGame?.();
    expect(t.events.replacedPage).toHaveLength(replaced);
    if (after === "play") expect(t.session.has(kKeys.after)).toBe(false);
  });
});

describe("browser host account calls and sign-out", () => {
  const kBody = { username: "Ash", password: "pw", label: "Linux, Chrome", via: "launcher" } as const;

  it("keeps the session out of the answer and stores it with the account", async () => {
    replies.set("POST /api/auth/account/sign-in", { body: { session: "s3", account: { username: "Ash", avatar_url: null }, twofa: false } });
    const t = env();
    const answer = await createBrowserHost(t.env).accountAuth("sign-in", kBody);
    expect(answer).toEqual({ account: { username: "Ash", avatar_url: null }, twofa: false });
    expect(t.local.get(kKeys.session)).toBe("s3");
    expect(JSON.parse(t.local.get(kKeys.account) ?? "")).toEqual({ username: "Ash", avatar_url: null });
  });

  it.each([
    ["the server's sentence", { status: 403, body: { error: "Wrong password." } }, "Wrong password."],
    ["the status", { status: 502, body: "<html>", type: "text/html" }, "The server returned 502."],
    ["the throttle's sentence, not the status", { status: 429, body: { error: "Too many attempts. Try again in 5 minutes." } }, "Too many attempts. Try again in 5 minutes."],
  ])("fails with %s", async (_name, reply, sentence) => {
    replies.set("POST /api/auth/account/sign-in", reply);
    await expect(createBrowserHost(env().env).accountAuth("sign-in", kBody)).rejects.toThrow(sentence);
  });

  it("tells the server and forgets the session, even when the server fails", async () => {
    replies.set("POST /api/auth/logout", { status: 500, body: {} });
    const t = env();
    t.local.set(kKeys.session, "tok");
    t.local.set(kKeys.account, "{}");
    await createBrowserHost(t.env).signOut();
    expect(seen.map((s) => `${s.method} ${s.path} ${s.auth}`)).toEqual(["POST /api/auth/logout Bearer tok"]);
    expect(t.local.has(kKeys.session) || t.local.has(kKeys.account)).toBe(false);
  });

  it("does not call the server when nobody is signed in", async () => {
    await createBrowserHost(env().env).signOut();
    expect(seen).toHaveLength(0);
  });
});

describe("browser host Discord sign-in", () => {
  it("opens Discord's authorisation with a PKCE challenge and remembers the verifier", async () => {
    replies.set("GET /api/launcher/config", { body: { oauth_enabled: true, discord_client_id: "123", redirect_uri: `${base}/` } });
    const t = env();
    const urls: string[] = [];
    const settled = createBrowserHost(t.env).signIn((u) => urls.push(u));
    let done = false;
    void settled.then(() => (done = true));
    await vi.waitFor(() => expect(t.events.tabs).toHaveLength(1));
    await new Promise((r) => setTimeout(r, 20));
    expect(done).toBe(false);
    expect(t.events.tabs).toEqual(urls);
    // The tab Discord returns to must find the verifier in its session storage.
    expect(t.events.tabsWithSession).toEqual(urls);
    const url = new URL(urls[0] ?? "");
    expect(`${url.origin}${url.pathname}`).toBe("https://discord.com/oauth2/authorize");
    expect([...url.searchParams.keys()]).toEqual(["client_id", "response_type", "scope", "redirect_uri", "state", "code_challenge", "code_challenge_method"]);
    const pending = JSON.parse(t.session.get(kKeys.pkce) ?? "");
    expect(pending.verifier).toMatch(/^[A-Za-z0-9_-]{86}$/);
    expect(pending.state).toMatch(/^[A-Za-z0-9_-]{32}$/);
    expect(url.searchParams.get("state")).toBe(pending.state);
    expect(url.searchParams.get("code_challenge")).toBe(createHash("sha256").update(pending.verifier).digest("base64url"));
    expect(url.searchParams.get("redirect_uri")).toBe(`${base}/`);
  });

  it.each([
    ["off", { oauth_enabled: false, discord_client_id: "1" }],
    ["no client", { oauth_enabled: true, discord_client_id: "" }],
  ])("refuses when the server has Discord sign-in %s", async (_name, config) => {
    replies.set("GET /api/launcher/config", { body: config });
    await expect(createBrowserHost(env().env).signIn(() => {})).rejects.toThrow("Discord sign-in is not set up on the server.");
  });

  // A demo server names its stand-in for Discord's page; a real server names none.
  it.each([
    ["none", undefined, "https://discord.com/oauth2/authorize"],
    ["a stand-in on the page's own origin", "OWN/oauth2/authorize", "OWN/oauth2/authorize"],
    ["an https address", "https://auth.example/oauth2/authorize", "https://auth.example/oauth2/authorize"],
    ["plain http elsewhere", "http://auth.example/oauth2/authorize", "https://discord.com/oauth2/authorize"],
    ["a javascript address", "javascript:alert(1)", "https://discord.com/oauth2/authorize"],
    ["an address with its own query", "https://auth.example/oauth2/authorize?client_id=evil", "https://discord.com/oauth2/authorize"],
    ["not text", 42, "https://discord.com/oauth2/authorize"],
  ])("opens the authorize page the server names: %s", async (_name, named, expected) => {
    // The page's own origin is known once the test server listens.
    const own = (v: unknown) => (typeof v === "string" ? v.replace("OWN", base) : v);
    replies.set("GET /api/launcher/config", { body: { oauth_enabled: true, discord_client_id: "123", redirect_uri: `${base}/`, authorize_url: own(named) } });
    const t = env();
    void createBrowserHost(t.env).signIn(() => {});
    await vi.waitFor(() => expect(t.events.tabs).toHaveLength(1));
    const url = new URL(t.events.tabs[0] ?? "");
    expect(`${url.origin}${url.pathname}`).toBe(own(expected));
    expect(url.searchParams.get("client_id")).toBe("123");
  });

  const returning = (state: string) => {
    const t = env(`${base}/?code=abc&state=${state}#/home`);
    t.session.set(kKeys.pkce, JSON.stringify({ state: "good", verifier: "v".repeat(86), redirect: `${base}/` }));
    return t;
  };

  it("finishes a returning sign-in and drops the query from the address", async () => {
    replies.set("POST /api/auth/discord/exchange", { body: { session: "s1", discord: { username: "Ash", avatar_url: "https://cdn/a.png" } } });
    const t = returning("good");
    const session = await createBrowserHost(t.env).session();
    expect(session).toEqual({ signedIn: true, username: "Ash", avatarUrl: "https://cdn/a.png", lastProfile: null });
    expect(t.events.replacedAddress).toEqual(["/"]);
    expect(JSON.parse(seen[0]?.body ?? "")).toEqual({ code: "abc", redirect_uri: `${base}/`, code_verifier: "v".repeat(86), via: "launcher" });
    expect(t.session.has(kKeys.pkce)).toBe(false);
  });

  it("signs nobody in when the state differs, and still drops the query", async () => {
    const t = returning("forged");
    const session = await createBrowserHost(t.env).session();
    expect(session.signedIn).toBe(false);
    expect(seen).toHaveLength(0);
    expect(t.events.replacedAddress).toEqual(["/"]);
    expect(t.events.logs).toHaveLength(1);
  });

  it("goes signed out when the exchange fails", async () => {
    replies.set("POST /api/auth/discord/exchange", { status: 400, body: { error: "Code used." } });
    const t = returning("good");
    expect((await createBrowserHost(t.env).session()).signedIn).toBe(false);
  });

  it("goes on to the web client with the player's look when the visit came from Play", async () => {
    replies.set("POST /api/auth/discord/exchange", { body: { session: "s1", discord: { username: "Ash" } } });
    const t = returning("good");
    t.session.set(kKeys.after, "play");
    t.local.set(kKeys.settings, '{"look":"classic"}');
    let settled = false;
    void createBrowserHost(t.env).session().then(() => (settled = true));
    await vi.waitFor(() => expect(t.events.replacedPage).toHaveLength(1));
    await new Promise((r) => setTimeout(r, 20));
    expect(settled).toBe(false);
    expect(t.events.replacedPage).toEqual([`${base}/play/?look=classic&from=launcher`]);
    expect(t.session.has(kKeys.after)).toBe(false);
  });

  it.each([
    ["the web client the server's UI configuration named", { web_client_url: "https://play.example/client/" }, "https://play.example/client/?look=classic&from=launcher"],
    ["the site's own when the named one is no web address", { web_client_url: "javascript:alert(1)" }, "BASE/play/?look=classic&from=launcher"],
  ])("goes on to %s", async (_name, ui, wanted) => {
    replies.set("POST /api/auth/discord/exchange", { body: { session: "s1", discord: { username: "Ash" } } });
    const t = returning("good");
    t.session.set(kKeys.after, "play");
    t.local.set(kKeys.settings, '{"look":"classic"}');
    t.local.set(kKeys.ui, JSON.stringify({ nav: [], strings: {}, ...ui }));
    void createBrowserHost(t.env).session();
    await vi.waitFor(() => expect(t.events.replacedPage).toHaveLength(1));
    expect(t.events.replacedPage).toEqual([wanted.replace("BASE", base)]);
  });

  it("adds the hosting site's visit fields to the exchange", async () => {
    replies.set("POST /api/auth/discord/exchange", { body: { session: "s1", discord: {} } });
    const g = globalThis as { vexmoorVisit?: unknown };
    g.vexmoorVisit = { exchangeExtras: () => ({ ref: "spring" }) };
    try {
      await createBrowserHost(returning("good").env).session();
      expect(JSON.parse(seen[0]?.body ?? "")).toMatchObject({ ref: "spring", via: "launcher" });
    } finally {
      delete g.vexmoorVisit;
    }
  });
});

describe("a Discord sign-in cancelled on Discord's page", () => {
  const config = () => replies.set("GET /api/launcher/config", { body: { oauth_enabled: true, discord_client_id: "123", redirect_uri: `${base}/` } });

  /** Two tabs of one site: local storage shared, each with its own session storage, and storage events between them. */
  function twoTabs() {
    const first = env(`${base}/#/home`);
    const listeners: ((key: string, value: string | null) => void)[] = [];
    const shared = first.env.local;
    const watch: BrowserEnv["watchLocal"] = (key, onChange) => {
      const heard = (k: string, v: string | null) => k === key && onChange(v);
      listeners.push(heard);
      return () => void listeners.splice(listeners.indexOf(heard), 1);
    };
    first.env.watchLocal = watch;
    const tabFor = (address: string) => {
      const t = env(address);
      // What the second tab writes, the first hears.
      t.env.local = { ...shared, set: (k, v) => (shared.set(k, v), listeners.slice().forEach((l) => l(k, v))) };
      return t;
    };
    return { first, tabFor, listening: () => listeners.length };
  }

  it("the returning tab cleans its address and says so; the first tab stops waiting with the same sentence", async () => {
    config();
    const { first, tabFor, listening } = twoTabs();
    const waiting = createBrowserHost(first.env).signIn(() => {});
    const outcome = waiting.then(() => "signed in", (e: Error) => e.message);
    await vi.waitFor(() => expect(first.events.tabs).toHaveLength(1));
    const state = new URL(first.events.tabs[0]!).searchParams.get("state")!;
    // Discord's tab starts with a copy of the first tab's session storage.
    const back = tabFor(`${base}/?error=access_denied&error_description=denied&state=${state}#/home`);
    for (const [k, v] of first.session) back.session.set(k, v);
    const host = createBrowserHost(back.env);
    expect((await host.session()).signedIn).toBe(false);
    expect(back.events.replacedAddress).toEqual(["/#/home"]);
    expect(host.signInNote?.()).toBe("Discord sign-in was cancelled.");
    expect(host.signInNote?.()).toBeNull();
    expect(back.session.has(kKeys.pkce)).toBe(false);
    expect(await outcome).toBe("Discord sign-in was cancelled.");
    expect(listening()).toBe(0);
    expect(seen.filter((s) => s.path.endsWith("/exchange"))).toEqual([]);
  });

  it("the first tab signs in too when the other tab finishes, and ignores another sign-in's word", async () => {
    config();
    replies.set("POST /api/auth/discord/exchange", { body: { session: "s9", discord: { id: "7", username: "Ash", avatar_url: null } } });
    const { first, tabFor } = twoTabs();
    let done = false;
    const waiting = createBrowserHost(first.env)
      .signIn(() => {})
      .finally(() => (done = true));
    await vi.waitFor(() => expect(first.events.tabs).toHaveLength(1));
    const state = new URL(first.events.tabs[0]!).searchParams.get("state")!;
    // An older sign-in's cancel, heard from a third tab, is not this one's.
    tabFor(`${base}/`).env.local.set(kKeys.discordOutcome, JSON.stringify({ state: "older", outcome: "failed", message: "Discord sign-in was cancelled." }));
    await new Promise((r) => setTimeout(r, 0));
    expect(done).toBe(false);
    const back = tabFor(`${base}/?code=c1&state=${state}`);
    for (const [k, v] of first.session) back.session.set(k, v);
    expect((await createBrowserHost(back.env).session()).signedIn).toBe(true);
    expect(await waiting).toEqual({ id: "7", username: "Ash", avatar_url: null });
  });

  it("an error in the address of a tab that started no sign-in is cleaned and told, and tells no other tab", async () => {
    const { first, tabFor } = twoTabs();
    const t = tabFor(`${base}/?error=access_denied&state=unknown`);
    const host = createBrowserHost(t.env);
    await host.session();
    expect(t.events.replacedAddress).toEqual(["/"]);
    expect(host.signInNote?.()).toBe("Discord sign-in was cancelled.");
    expect(first.local.has(kKeys.discordOutcome)).toBe(false);
  });
});
