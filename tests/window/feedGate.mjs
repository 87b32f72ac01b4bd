// A loopback proxy in front of the demo server (its update feeds, and on request its API),
// so that a test can stop the launcher at a point of its choosing instead of racing it: a
// request held until the test releases it, or a download held after some bytes. The demo
// server's address in a text answer (the manifests, the launcher feed, JSON) becomes the
// gate's, so the files they name come through the gate too.
import { createServer } from "node:http";
import { setTimeout as delay } from "node:timers/promises";

// A held download goes on at a trickle, always short of its end: the launcher reports
// progress when bytes arrive, so it keeps saying where it stands, and never sees a stall.
const kTrickleBytes = 1024;
const kTrickleMs = 200;

const kHopByHop = new Set(["connection", "keep-alive", "transfer-encoding", "upgrade", "proxy-connection", "te", "trailer"]);
// Set again by the gate's own client for the body it sends.
const kNotForwarded = new Set(["host", "content-length", "expect", "accept-encoding"]);

/** A gate in front of `upstream` (the demo server's base address). */
export async function startFeedGate(upstream) {
  const holds = [];
  const server = createServer((req, res) => {
    relay(req, res).catch(() => res.destroy());
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolve);
  });
  const base = `http://127.0.0.1:${server.address().port}`;
  // Properties files escape ":" in values.
  const rewrites = [
    [upstream, base],
    [upstream.replaceAll(":", "\\:"), base.replaceAll(":", "\\:")],
  ];

  async function relay(req, res) {
    const hold = holds.find((h) => !h.taken && h.pattern.test(req.url) && (h.method ?? req.method) === req.method);
    if (hold) hold.taken = true;
    const asked = Object.fromEntries(Object.entries(req.headers).filter(([name]) => !kHopByHop.has(name) && !kNotForwarded.has(name)));
    const hasBody = !["GET", "HEAD"].includes(req.method);
    const answer = await fetch(upstream + req.url, {
      method: req.method,
      headers: asked,
      body: hasBody ? req : undefined,
      duplex: hasBody ? "half" : undefined,
      redirect: "manual",
    });
    const headers = {};
    for (const [name, value] of answer.headers) if (!kHopByHop.has(name) && name !== "content-length") headers[name] = value;
    const text = /^(text\/|application\/json)/.test(headers["content-type"] ?? "");
    if (!text && !hold) {
      // Passed through as it comes: the feed's files are the larger part of its traffic.
      const length = answer.headers.get("content-length");
      res.writeHead(answer.status, length === null ? headers : { ...headers, "content-length": length });
      for await (const chunk of answer.body ?? []) await send(res, Buffer.from(chunk));
      return void res.end();
    }
    let body = Buffer.from(await answer.arrayBuffer());
    if (text) {
      let rewritten = body.toString("utf8");
      for (const [from, to] of rewrites) rewritten = rewritten.replaceAll(from, to);
      body = Buffer.from(rewritten);
    }
    if (hold && hold.afterBytes === 0) await hold.held(0);
    res.writeHead(answer.status, { ...headers, "content-length": String(body.length) });
    if (req.method === "HEAD") return void res.end();
    let sent = 0;
    if (hold && hold.afterBytes > 0) {
      sent = Math.min(hold.afterBytes, body.length);
      await send(res, body.subarray(0, sent));
      hold.reach(sent);
      while (!hold.released && !res.destroyed) {
        const next = Math.min(sent + kTrickleBytes, body.length - 1);
        if (next > sent) await send(res, body.subarray(sent, next));
        sent = Math.max(sent, next);
        await Promise.race([hold.release.done, delay(kTrickleMs)]);
      }
    }
    await send(res, body.subarray(sent));
    res.end();
  }

  return {
    base,
    /**
     * Holds the next request (of `method`, any by default) whose path matches `pattern`: its answer, or with
     * `afterBytes` the rest of a file after that many bytes (at a trickle). `reached`
     * settles with the bytes sent when the request is held; `release()` lets it go on.
     */
    hold(pattern, { afterBytes = 0, method = null } = {}) {
      let reach;
      const reached = new Promise((resolve) => (reach = resolve));
      let done;
      const release = Object.assign(() => {
        hold.released = true;
        done();
      }, { done: new Promise((resolve) => (done = resolve)) });
      const hold = {
        pattern,
        method,
        afterBytes,
        taken: false,
        released: false,
        reach,
        release,
        async held(sent) {
          reach(sent);
          await release.done;
        },
      };
      holds.push(hold);
      return { reached, release };
    },
    close() {
      for (const hold of holds) hold.release();
      server.closeAllConnections();
      return new Promise((resolve) => server.close(() => resolve()));
    },
  };
}

/** Writes `bytes`, waiting while the socket is full; a closed response ends the wait. */
function send(res, bytes) {
  if (bytes.length === 0 || res.destroyed || res.write(bytes)) return Promise.resolve();
  return new Promise((resolve) => {
    const done = () => {
      res.off("drain", done);
      res.off("close", done);
      resolve();
    };
    res.on("drain", done);
    res.on("close", done);
  });
}
