import { describe, expect, it } from "vitest";
import { deviceLabel, isSixDigits, registerProblem, recoverProblem, signInProblem, squeezeCode, upperFirst } from "./rules";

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

describe("sign-in form checks", () => {
  const f = (username: string, password: string, code = "") => ({ username, password, code });
  it.each([
    ["a blank user name", f("   ", "pw"), false, "Enter your username and password."],
    ["an empty password", f("Wren", ""), false, "Enter your username and password."],
    ["a password of spaces is a password", f("Wren", "   "), false, null],
    ["both given", f("Wren", "secret"), false, null],
    ["the code step without a code", f("Wren", "secret", ""), true, "Enter the 6-digit code from your authenticator app."],
    ["five digits", f("Wren", "secret", "12345"), true, "Enter the 6-digit code from your authenticator app."],
    ["letters", f("Wren", "secret", "12a456"), true, "Enter the 6-digit code from your authenticator app."],
    ["a space in the middle", f("Wren", "secret", "123 456"), true, null],
    ["the user name is checked first", f("", "", "1"), true, "Enter your username and password."],
  ])("%s", (_name, fields, codeStep, problem) => {
    expect(signInProblem(fields, codeStep)).toBe(problem);
  });

  it("sends the code without its white space", () => {
    expect(squeezeCode(" 12 3\t45 6 ")).toBe("123456");
    expect(isSixDigits("123 4567")).toBe(false);
  });
});

describe("register and recover checks", () => {
  it.each([
    ["different passwords", "longenough1", "longenough2", "The passwords are not the same."],
    ["seven characters", "1234567", "1234567", "Passwords must be at least 8 characters long."],
    ["a mismatch is reported before the length", "short", "other", "The passwords are not the same."],
    ["eight characters", "12345678", "12345678", null],
  ])("register: %s", (_name, password, again, problem) => {
    expect(registerProblem(password, again)).toBe(problem);
  });

  it.each([
    ["different passwords", "a", "b", "The passwords are not the same."],
    // The server judges the length of a new password on recovery.
    ["a short password goes to the server", "1234567", "1234567", null],
  ])("recover: %s", (_name, password, again, problem) => {
    expect(recoverProblem(password, again)).toBe(problem);
  });

  it.each([
    ["wrong username or password.", "Wrong username or password."],
    ["", ""],
    ["Already upper", "Already upper"],
  ])("the error line shows %j with an upper-case first letter", (text, shown) => {
    expect(upperFirst(text)).toBe(shown);
  });
});
