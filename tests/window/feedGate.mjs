// A loopback proxy in front of the demo server's update feeds, so that a test can stop the
// launcher at a point of its choosing instead of racing it: a request held until the test
// releases it, or a download held after some bytes. The demo server's address in a feed's
// text (the manifests, the launcher feed) becomes the gate's, so the files they name come
// through the gate too.
import { createServer } from "node:http";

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
    const hold = holds.find((h) => !h.taken && h.pattern.test(req.url));
    if (hold) hold.taken = true;
    const answer = await fetch(upstream + req.url, {
      method: req.method,
      headers: req.headers.range ? { Range: req.headers.range } : {},
      redirect: "manual",
    });
    const headers = {};
    for (const name of ["content-type", "content-range", "accept-ranges", "etag", "cache-control"]) {
      const value = answer.headers.get(name);
      if (value !== null) headers[name] = value;
    }
    const type = headers["content-type"] ?? "";
    if (/^(text\/|application\/json)/.test(type)) {
      let text = await answer.text();
      for (const [from, to] of rewrites) text = text.replaceAll(from, to);
      const body = Buffer.from(text);
      if (hold) await hold.hit(0);
      res.writeHead(answer.status, { ...headers, "content-length": String(body.length) });
      res.end(req.method === "HEAD" ? undefined : body);
      return;
    }
    const length = answer.headers.get("content-length");
    res.writeHead(answer.status, length === null ? headers : { ...headers, "content-length": length });
    let sent = 0;
    for await (const chunk of answer.body ?? []) {
      let part = Buffer.from(chunk);
      if (hold && !hold.passed && sent + part.length >= hold.afterBytes) {
        const before = part.subarray(0, hold.afterBytes - sent);
        await send(res, before);
        sent += before.length;
        part = part.subarray(before.length);
        await hold.hit(sent);
      }
      await send(res, part);
      sent += part.length;
    }
    if (hold && !hold.passed) await hold.hit(sent);
    res.end();
  }

  return {
    base,
    /**
     * Holds the next request whose path matches `pattern`: its answer, or with
     * `afterBytes` the rest of a file after that many bytes. `reached` settles with the
     * bytes sent when the request is held; `release()` lets it go on.
     */
    hold(pattern, { afterBytes = 0 } = {}) {
      let reach;
      let release;
      const released = new Promise((resolve) => (release = resolve));
      const hold = {
        pattern,
        afterBytes,
        taken: false,
        passed: false,
        reached: new Promise((resolve) => (reach = resolve)),
        release,
        async hit(sent) {
          reach(sent);
          await released;
          hold.passed = true;
        },
      };
      holds.push(hold);
      return { reached: hold.reached, release };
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
    res.once("drain", resolve);
    res.once("close", resolve);
  });
}
