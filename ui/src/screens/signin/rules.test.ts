import { describe, expect, it } from "vitest";
import { upperFirst } from "../../shell/format";
import { isSixDigits, registerProblem, recoverProblem, signInProblem, squeezeCode } from "./rules";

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
