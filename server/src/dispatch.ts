// Turns each request into a route's answer: paths under /api/ go to the API routes only;
// other paths try the site routes, then the API routes, then the built page. Every
// failure reaches the caller as a JSON object with an "error" sentence.
import type { IncomingMessage, Server, ServerResponse } from 'node:http';
import { type Ctx, HttpError, Reply, type Router, bearerOf, readBody, readJson, sendError, sendJson } from './http.js';
import { serveStatic } from './statics.js';

export interface Routes {
  api: Router; // the calls of the launcher core, the page and the game server; also under /api/
  site: Router; // everything else: feeds, the Discord stand-in
}

export function dispatchRequests(server: Server, routes: Routes, uiDir: string | null, log: (line: string) => void): void {
  server.on('request', (req, res) => {
    handle(routes, uiDir, req, res).catch((e: unknown) => {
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
}

async function handle(routes: Routes, uiDir: string | null, req: IncomingMessage, res: ServerResponse): Promise<void> {
  const url = new URL(req.url ?? '/', 'http://localhost');
  const method = (req.method ?? 'GET').toUpperCase();
  let path = url.pathname;
  let viaApiPrefix = false;
  if (path === '/api' || path.startsWith('/api/')) {
    path = path.slice(4) || '/';
    viaApiPrefix = true;
  }
  let found = (viaApiPrefix ? routes.api : routes.site).match(method, path);
  if (!viaApiPrefix && found instanceof HttpError && found.status === 404) found = routes.api.match(method, path);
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

function sendLanding(res: ServerResponse): void {
  const html = `<!doctype html><meta charset="utf-8"><title>Vexmoor demo server</title>
<body style="background:#1a150f;color:#c8b89a;font:16px sans-serif;padding:40px"><h1 style="color:#ff981f">Vexmoor demo server</h1>
<p>The page is not built yet: run <code>npm --prefix ui run build</code> and restart the server to see it here.</p>
<p>The update manifest is at <a style="color:#ffff00" href="/feed/version.properties">/feed/version.properties</a>.</p></body>`;
  const body = Buffer.from(html);
  res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': String(body.length) });
  res.end(res.req?.method === 'HEAD' ? undefined : body);
}
