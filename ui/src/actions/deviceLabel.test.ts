import { describe, expect, it } from "vitest";
import { deviceLabel } from "./deviceLabel";

const kUa = {
  windowsEdge: "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36 Edg/120.0",
  windowsChrome: "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36",
  macSafari: "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_2) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 Safari/605.1.15",
  iphone: "Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 Mobile/15E148 Safari/604.1",
  ipad: "Mozilla/5.0 (iPad; CPU OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 Mobile/15E148 Safari/604.1",
  android: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36",
  linuxFirefox: "Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0",
  launcher: "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15",
  odd: "CurlBot/1.0",
};

describe("device label", () => {
  it.each([
    ["Edge on Windows (Edge names Chrome too)", kUa.windowsEdge, "browser", "Windows, Edge"],
    ["Chrome on Windows (Chrome names Safari too)", kUa.windowsChrome, "browser", "Windows, Chrome"],
    ["Safari on a Mac", kUa.macSafari, "browser", "Mac, Safari"],
    ["an iPhone names Mac OS X", kUa.iphone, "browser", "iOS, Safari"],
    ["an iPad names Mac OS X", kUa.ipad, "browser", "iOS, Safari"],
    ["Android names Linux too", kUa.android, "browser", "Android, Chrome"],
    ["Firefox on Linux", kUa.linuxFirefox, "browser", "Linux, Firefox"],
    ["the launcher window says so instead of a browser", kUa.launcher, "launcher", "Linux, desktop launcher"],
    ["nothing known", kUa.odd, "browser", "Unknown system, browser"],
  ] as const)("%s", (_name, ua, host, label) => {
    expect(deviceLabel(ua, host)).toBe(label);
  });
});
