// A loopback relay in front of the demo server's API that notes every secret the server
// hands out in the JSON answers of its "/auth/" calls (sessions, launch tokens, device
// trust), so a test knows them without asking the launcher, and every launch token a game
// spends through it. Bodies pass unchanged.
import { createServer } from "node:http";

const kSecretMembers = new Set(["session", "token", "device_trust", "session_token", "access_token", "refresh_token"]);
const kHopByHop = new Set(["connection", "keep-alive", "transfer-encoding", "upgrade", "proxy-connection", "te", "trailer"]);
const kNotForwarded = new Set(["host", "content-length", "expect", "accept-encoding"]);

/** Every string held by a member named like a secret, at any depth of `value`. */
export function secretsIn(value, found = []) {
  if (Array.isArray(value)) value.forEach((v) => secretsIn(v, found));
  else if (value && typeof value === "object")
    for (const [name, v] of Object.entries(value)) {
      if (kSecretMembers.has(name) && typeof v === "string" && v.length > 0) found.push(v);
      else secretsIn(v, found);
    }
  return found;
}

/**
 * A relay to `upstream`; `tap.secrets` grows with each answer, and `tap.redeems` with each
 * launch token a game spends at "/game/redeem" ({ token, status }).
 */
export async function startSecretTap(upstream) {
  const secrets = new Set();
  const redeems = [];
  const server = createServer((req, res) => {
    relay(req, res).catch(() => res.destroy());
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolve);
  });

  async function relay(req, res) {
    const headers = Object.fromEntries(Object.entries(req.headers).filter(([n]) => !kHopByHop.has(n) && !kNotForwarded.has(n)));
    const chunks = [];
    for await (const chunk of req) chunks.push(chunk);
    const hasBody = !["GET", "HEAD"].includes(req.method);
    const answer = await fetch(upstream + req.url, {
      method: req.method,
      headers,
      body: hasBody ? Buffer.concat(chunks) : undefined,
      redirect: "manual",
    });
    const body = Buffer.from(await answer.arrayBuffer());
    if (req.url === "/game/redeem") {
      try {
        redeems.push({ token: JSON.parse(Buffer.concat(chunks).toString("utf8")).token, status: answer.status });
      } catch {}
    }
    if (req.url.startsWith("/auth/") && /json/.test(answer.headers.get("content-type") ?? "")) {
      try {
        for (const s of secretsIn(JSON.parse(body.toString("utf8")))) secrets.add(s);
      } catch {}
    }
    const out = {};
    for (const [name, value] of answer.headers) if (!kHopByHop.has(name) && name !== "content-length" && name !== "content-encoding") out[name] = value;
    res.writeHead(answer.status, { ...out, "content-length": body.length });
    res.end(body);
  }

  return {
    base: `http://127.0.0.1:${server.address().port}`,
    secrets,
    redeems,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
