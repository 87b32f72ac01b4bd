// For page tests: a launcher host whose core answers from a script, with the
// API calls going to a real HTTP server on 127.0.0.1 that the test starts.
import { createServer, request, type IncomingMessage, type Server } from "node:http";
import { createElement, render, type VNode } from "preact";
import { act } from "preact/test-utils";
import { afterAll, afterEach, beforeAll, beforeEach } from "vitest";
import type { AddressInfo } from "node:net";
import type { ClientState } from "../contract";
import { typedShell, type ShellBridge } from "../host/bridge";
import { createLauncherHost } from "../host/launcherHost";
import { createPage, type Page } from "../shell/page";
import { PageContext } from "../shell/usePage";
import { safeStore, type KeyStore } from "../host/storage";
import { until } from "./until";

export function memoryStore(): KeyStore {
  const data = new Map<string, string>();
  return safeStore(
    () =>
      ({
        getItem: (k: string) => data.get(k) ?? null,
        setItem: (k: string, v: string) => void data.set(k, v),
        removeItem: (k: string) => void data.delete(k),
      }) as unknown as Storage,
  );
}

export type Route = (body: unknown, req: IncomingMessage) => { status?: number; json?: unknown; text?: string };

export interface Api {
  base: string;
  hits: { method: string; path: string; body: unknown }[];
  routes: Map<string, Route>;
  close(): Promise<void>;
}

export async function startApi(): Promise<Api> {
  const hits: Api["hits"] = [];
  const routes = new Map<string, Route>();
  const server: Server = createServer((req, res) => {
    let raw = "";
    req.on("data", (c) => (raw += c));
    req.on("end", () => {
      const body = raw === "" ? null : JSON.parse(raw);
      const key = `${req.method} ${req.url}`;
      hits.push({ method: req.method ?? "", path: req.url ?? "", body });
      const route = routes.get(key);
      const answer = route ? route(body, req) : { status: 404, text: "Not Found" };
      res.writeHead(answer.status ?? 200, { "Content-Type": answer.text !== undefined ? "text/plain" : "application/json" });
      res.end(answer.text ?? JSON.stringify(answer.json ?? {}));
    });
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  return {
    base,
    hits,
    routes,
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}

export const kUpToDate: ClientState = {
  installed: "5.2",
  remote: "5.2",
  upToDate: true,
  offline: false,
  runtime: "Java 17",
  running: false,
  canPlay: true,
  message: null,
  changelog: null,
};

export interface Core {
  page: Page;
  calls: { command: string; args: Record<string, unknown> }[];
  answers: Record<string, (args: Record<string, unknown>) => unknown>;
  minimised: number;
  /** Commands asked and not answered yet. */
  inFlight: number;
  emit(event: string, payload: unknown): void;
  /** Waits until no command is in flight and the page has acted on every answer. */
  settled(): Promise<void>;
}

const nextTurn = () => new Promise((resolve) => setTimeout(resolve, 0));

export function corePage(api: Api): Core {
  const calls: Core["calls"] = [];
  const handlers: { event: string; handler: (p: unknown) => void }[] = [];
  const core: Core = {
    page: null as unknown as Page,
    calls,
    minimised: 0,
    inFlight: 0,
    answers: {
      client_state: () => kUpToDate,
      settings_set: () => null,
      session_get: () => ({ signedIn: true, username: "Wren", avatarUrl: null, lastProfile: null }),
      session_last_profile: () => null,
      sign_out: () => null,
      async api_request(args) {
        const { method, path, body } = args as { method: string; path: string; body: string | null };
        // Node's own HTTP client: a DOM test's fetch would apply the page's origin rules.
        return new Promise((resolve, reject) => {
          const req = request(`${api.base}${path}`, { method, headers: body ? { "content-type": "application/json" } : {} }, (res) => {
            let text = "";
            res.setEncoding("utf8");
            res.on("data", (c) => (text += c));
            res.on("end", () => resolve({ status: res.statusCode ?? 0, body: text }));
          });
          req.on("error", reject);
          req.end(body ?? undefined);
        });
      },
    },
    emit: (event, payload) => handlers.filter((h) => h.event === event).forEach((h) => h.handler(payload)),
    async settled() {
      // An answer may lead the page to ask again: settled once a whole turn passes with nothing asked.
      for (;;) {
        await until(() => core.inFlight === 0, "the page's commands to be answered");
        const asked = calls.length;
        await nextTurn();
        if (core.inFlight === 0 && calls.length === asked) return;
      }
    },
  };
  const bridge: ShellBridge = {
    async invoke(command, args) {
      calls.push({ command, args });
      const answer = core.answers[command];
      if (!answer) throw `no ${command}`;
      core.inFlight += 1;
      try {
        return await answer(args);
      } finally {
        core.inFlight -= 1;
      }
    },
    listen: async () => () => {},
    subscribe(event, handler) {
      const entry = { event, handler };
      handlers.push(entry);
      return () => handlers.splice(handlers.indexOf(entry), 1);
    },
    window: {
      minimize: () => void (core.minimised += 1),
      toggleMaximize() {},
      close() {},
      startDragging() {},
    },
    convertFileSrc: (p) => p,
  };
  const host = createLauncherHost(typedShell(bridge), false);
  const page = createPage(host, { hash: "", search: "" } as Location);
  page.local = memoryStore();
  core.page = page;
  return core;
}

export const called = (core: Core, command: string) => core.calls.filter((c) => c.command === command);

export interface PageHarness {
  api: Api;
  core: Core;
}

export interface Harness extends PageHarness {
  root: HTMLElement;
  /** Renders a view on the test's page into `root`, its first effects run. */
  mount(view: VNode): Promise<void>;
  /** The text drawn so far. */
  text(): string;
  /** Waits until the text holds `what`, then until the page asks nothing more. */
  shown(what: string): Promise<void>;
}

/**
 * The hooks of a test file of the page's actions: one API server for the file and, before
 * each test, that server cleared and a fresh page over it (disposed after the test). A
 * file's own `beforeEach` runs after these, on the fresh page.
 */
export function pageHarness(): PageHarness {
  const h = {} as PageHarness;
  beforeAll(async () => {
    h.api = await startApi();
  });
  afterAll(async () => {
    await h.api.close();
  });
  beforeEach(() => {
    h.api.routes.clear();
    h.api.hits.length = 0;
    h.core = corePage(h.api);
  });
  afterEach(() => {
    h.core.page.dispose();
  });
  return h;
}

/** `pageHarness` with an empty element in the document to render into (unmounted and removed after each test). */
export function componentHarness(): Harness {
  const h = pageHarness() as Harness;
  h.mount = async (view) => {
    await act(async () => {
      render(createElement(PageContext.Provider, { value: h.core.page }, view), h.root);
    });
  };
  h.text = () => h.root.textContent ?? "";
  h.shown = async (what) => {
    await until(() => h.text().includes(what), what);
    await act(() => h.core.settled());
  };
  beforeEach(() => {
    h.root = document.createElement("div");
    document.body.appendChild(h.root);
  });
  afterEach(() => {
    render(null, h.root);
    h.root.remove();
  });
  return h;
}
