// Starts a real demo server on a free loopback port with its own data folder.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { type DemoServer, type ServerOptions, startServer } from '../src/app.js';
import { kServerRoot } from '../src/paths.js';

export const kSample = { username: 'Wrenna', password: 'frostfall-demo' };

export interface Running extends DemoServer {
  dir: string;
  clock: { now: number };
  call(method: string, path: string, body?: unknown, token?: string | null, headers?: Record<string, string>): Promise<{ status: number; json: any; text: string; headers: Headers }>;
  stop(): Promise<void>;
}

export async function runServer(options: Partial<ServerOptions> = {}): Promise<Running> {
  const dir = mkdtempSync(join(tmpdir(), 'vexmoor-server-test-'));
  const clock = { now: Date.parse('2026-12-14T12:00:00Z') };
  const server = await startServer({
    dataDir: join(dir, 'data'),
    clientDir: join(kServerRoot, 'build', 'client'),
    uiDir: null,
    sampleAccount: kSample,
    clock: () => clock.now,
    log: () => {},
    ...options,
  });
  return {
    ...server,
    dir,
    clock,
    async call(method, path, body, token, headers = {}) {
      const init: RequestInit = { method, headers: { ...headers }, redirect: 'manual' };
      if (token) (init.headers as Record<string, string>).Authorization = `Bearer ${token}`;
      if (body !== undefined) {
        (init.headers as Record<string, string>)['Content-Type'] = 'application/json';
        init.body = typeof body === 'string' ? body : JSON.stringify(body);
      }
      const res = await fetch(server.base + path, init);
      const text = await res.text();
      let json: unknown = null;
      try {
        json = JSON.parse(text);
      } catch {
        json = null;
      }
      return { status: res.status, json, text, headers: res.headers };
    },
    async stop() {
      await server.close();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

export async function signIn(s: Running, username = kSample.username, password = kSample.password): Promise<string> {
  const r = await s.call('POST', '/auth/account/sign-in', { username, password });
  if (r.status !== 200 || typeof r.json.session !== 'string') throw new Error(`sign-in failed: ${r.status} ${r.text}`);
  return r.json.session;
}
