// A small W3C WebDriver client for WebKitWebDriver: enough to drive the launcher
// window as a player does (find, click, type, read, where the window is).
import { spawn } from "node:child_process";
import { createServer } from "node:net";

const kElement = "element-6066-11e4-a52e-4f735466cecf";

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Waits until `check` (may be async) answers something truthy; answers it. */
export async function waitUntil(what, check, ms = 20_000) {
  const end = Date.now() + ms;
  let last;
  for (;;) {
    try {
      last = await check();
      if (last) return last;
    } catch (e) {
      last = e;
    }
    if (Date.now() > end) throw new WebDriverError(`${what}: not after ${ms} ms (last: ${last})`);
    await pause(50);
  }
}

/**
 * Starts WebKitWebDriver on a free loopback port; `env` is what the launcher inherits.
 * With `target` ("127.0.0.1:port") it drives a launcher already listening there instead of starting one.
 */
export async function startDriver({ env, log, target }) {
  const port = await freePort();
  const args = [`--port=${port}`, "--host=127.0.0.1", ...(target ? [`--target=${target}`] : [])];
  const child = spawn("WebKitWebDriver", args, { env, stdio: ["ignore", log, log] });
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 100; i++) {
    try {
      const res = await fetch(`${base}/status`);
      if (res.ok) break;
    } catch {}
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${child.exitCode}`);
    await pause(100);
  }
  return {
    base,
    async stop() {
      if (child.exitCode === null) {
        child.kill("SIGTERM");
        await new Promise((resolve) => child.once("exit", resolve));
      }
    },
  };
}

export class WebDriverError extends Error {}

async function call(base, method, path, body, signal) {
  const res = await fetch(base + path, {
    method,
    signal,
    headers: body === undefined ? {} : { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await res.json();
  if (!res.ok) throw new WebDriverError(`${method} ${path}: ${answer.value?.error}: ${answer.value?.message}`);
  return answer.value;
}

/** A driver session on the launcher started with `args` (or on the driver's target without); fails after `timeoutMs`. */
export async function openSession(driver, binary, args, { timeoutMs = 60_000 } = {}) {
  const capabilities = { alwaysMatch: binary ? { "webkitgtk:browserOptions": { binary, args } } : {} };
  const value = await call(driver.base, "POST", "/session", { capabilities }, AbortSignal.timeout(timeoutMs));
  return new Session(driver.base + "/session/" + value.sessionId);
}

export class Session {
  constructor(url) {
    this.url = url;
  }

  call(method, path, body) {
    return call(this.url, method, path, body);
  }

  async find(xpath) {
    const found = await this.call("POST", "/elements", { using: "xpath", value: xpath });
    return found.map((e) => new Element(this, e[kElement]));
  }

  /** Waits up to `ms` for an element matching `xpath` that is shown. */
  async waitFor(xpath, ms = 20_000) {
    const end = Date.now() + ms;
    for (;;) {
      for (const element of await this.find(xpath)) if (await element.shown()) return element;
      if (Date.now() > end) throw new WebDriverError(`nothing shown matches ${xpath} after ${ms} ms`);
      await pause(100);
    }
  }

  until(what, check, ms) {
    return waitUntil(what, check, ms);
  }

  /** Runs `script` (a function body; `arguments` holds `args`) in the page; answers its return value. */
  execute(script, args = []) {
    return this.call("POST", "/execute/sync", { script, args });
  }

  /** Where the window is on the display: {x, y, width, height}. Answered by the window, not the page. */
  windowRect() {
    return call(this.url, "GET", "/window/rect", undefined, AbortSignal.timeout(10_000));
  }

  async close() {
    try {
      await this.call("DELETE", "");
    } catch {}
  }
}

export class Element {
  constructor(session, id) {
    this.session = session;
    this.id = id;
  }

  call(method, path, body) {
    return this.session.call(method, `/element/${this.id}${path}`, body);
  }

  click() {
    return this.call("POST", "/click", {});
  }

  type(text) {
    return this.call("POST", "/value", { text });
  }

  text() {
    return this.call("GET", "/text");
  }

  async shown() {
    try {
      return await this.call("GET", "/displayed");
    } catch {
      return false;
    }
  }

  enabled() {
    return this.call("GET", "/enabled");
  }

  /** A DOM property, read whether or not the element counts as shown (text() reads "" when not). */
  property(name) {
    return this.call("GET", `/property/${name}`);
  }
}

/** An XPath literal for any text (XPath 1 has no escapes). */
export function literal(text) {
  if (!text.includes('"')) return `"${text}"`;
  if (!text.includes("'")) return `'${text}'`;
  return `concat(${text.split('"').map((part) => `"${part}"`).join(`, '"', `)})`;
}
