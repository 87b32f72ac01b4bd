// A small HTTP server on 127.0.0.1 for page tests: serves the built page
// and answers the few API calls the shell makes, as each test configures.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".css": "text/css",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".ttf": "font/ttf",
  ".webp": "image/webp",
  ".txt": "text/plain",
};

/**
 * routes: { "GET /api/launcher/status": { status, body } | (req) => ({status, body}) }
 * Unknown /api paths answer 404 with a text body, like a server lacking them.
 */
export async function startFixtureServer(distDir, routes = {}) {
  const hits = [];
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, "http://x");
    hits.push(`${req.method} ${url.pathname}`);
    const route = routes[`${req.method} ${url.pathname}`];
    if (route) {
      const answer = typeof route === "function" ? route(req) : route;
      const body =
        typeof answer.body === "string" || Buffer.isBuffer(answer.body) ? answer.body : JSON.stringify(answer.body ?? {});
      res.writeHead(answer.status ?? 200, { "content-type": answer.type ?? "application/json" });
      res.end(body);
      return;
    }
    if (url.pathname.startsWith("/api/") || url.pathname.startsWith("/feed/")) {
      res.writeHead(404, { "content-type": "text/plain" });
      res.end("not here");
      return;
    }
    const relative = url.pathname === "/" ? "index.html" : decodeURIComponent(url.pathname).replace(/^\/+/, "");
    const file = normalize(join(distDir, relative));
    if (!file.startsWith(distDir + sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (!(await stat(file)).isFile()) throw new Error("not a file");
      res.writeHead(200, { "content-type": kTypes[extname(file)] ?? "application/octet-stream" });
      res.end(await readFile(file));
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    base: `http://127.0.0.1:${port}`,
    hits,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
