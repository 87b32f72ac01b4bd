import { describe, expect, it } from "vitest";
import { encodeQr, kQuietZone, qrPath } from "./qr";
import { backupCodesLeft, forgotToast, gameRows, groupKey, isPhone, memoryLabel, rememberedDevicesLine } from "./rules";

describe("memory labels", () => {
  it.each([
    [512, "512 MB"],
    [768, "768 MB"],
    [1023, "1023 MB"],
    [1024, "1 GB"],
    [1536, "1.5 GB"],
    [2048, "2 GB"],
    [3072, "3 GB"],
    [4096, "4 GB"],
  ])("%d is %s", (mb, label) => {
    expect(memoryLabel(mb)).toBe(label);
  });
});

describe("phones and the rows offered", () => {
  it.each([
    ["iPhone", { userAgent: "Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) Mobile/15E148" }, true],
    ["iPod", { userAgent: "Mozilla/5.0 (iPod touch; CPU iPhone OS 12_0 like Mac OS X)" }, true],
    ["an Android phone", { userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) Chrome/120.0 Mobile Safari/537.36" }, true],
    ["an Android tablet", { userAgent: "Mozilla/5.0 (Linux; Android 14; SM-X900) Chrome/120.0 Safari/537.36" }, false],
    ["a browser that says Mobi", { userAgent: "Opera/9.80 (J2ME/MIDP; Opera Mini) Mobi" }, true],
    ["the browser's own mobile flag", { userAgent: "Mozilla/5.0 (X11; Linux x86_64)", mobile: true }, true],
    ["a desktop", { userAgent: "Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/120.0", mobile: false }, false],
  ])("%s", (_name, hints, phone) => {
    expect(isPhone(hints)).toBe(phone);
  });

  it.each([
    ["launcher", "launcher", false, ["look", "graphics", "memoryMb", "channel", "closeOnPlay"]],
    ["desktop browser", "browser", false, ["look", "graphics"]],
    ["phone browser", "browser", true, ["look"]],
  ] as const)("%s", (_name, host, phone, rows) => {
    expect(gameRows(host, phone)).toEqual(rows);
  });
});

describe("two-factor panel texts", () => {
  it.each([
    [0, "(0 backup codes left.)", "No remembered devices.", "No remembered devices."],
    [1, "(1 backup code left.)", "1 remembered device.", "Forgot 1 remembered device."],
    [8, "(8 backup codes left.)", "8 remembered devices.", "Forgot 8 remembered devices."],
  ])("%d", (n, codes, devices, toast) => {
    expect(backupCodesLeft(n)).toBe(codes);
    expect(rememberedDevicesLine(n)).toBe(devices);
    expect(forgotToast(n)).toBe(toast);
  });

  it.each([
    ["JBSWY3DPEHPK3PXP", "JBSW Y3DP EHPK 3PXP"],
    ["JBSWY3DPEHPK3PXPAB", "JBSW Y3DP EHPK 3PXP AB"],
    [" JBSW Y3DP ", "JBSW Y3DP"],
    ["", ""],
  ])("groups %j in fours", (secret, grouped) => {
    expect(groupKey(secret)).toBe(grouped);
  });
});

describe("QR code", () => {
  // Byte-mode capacity at level M: version 1 holds 14 bytes, 2 holds 26, 6 holds 106, 7 holds 122.
  it.each([
    ["14 bytes fit version 1", 14, 21],
    ["15 bytes need version 2", 15, 25],
    ["106 bytes fit version 6", 106, 41],
    ["107 bytes need version 7", 107, 45],
  ])("%s (level M, the smallest version)", (_name, length, size) => {
    expect(encodeQr("a".repeat(length)).size).toBe(size);
  });

  it("counts a non-ASCII character by its UTF-8 bytes", () => {
    // Seven two-byte letters are 14 bytes: still version 1; eight are 16.
    expect(encodeQr("é".repeat(7)).size).toBe(21);
    expect(encodeQr("é".repeat(8)).size).toBe(25);
  });

  it("draws every dark module once, inside the quiet zone", () => {
    const m = encodeQr("otpauth://totp/Vexmoor:Wren?secret=JBSWY3DPEHPK3PXP&issuer=Vexmoor");
    let dark = 0;
    for (let r = 0; r < m.size; r++) for (let c = 0; c < m.size; c++) if (m.dark(r, c)) dark += 1;
    let drawn = 0;
    let min = Infinity;
    let max = -Infinity;
    for (const [, x, y, w] of qrPath(m).matchAll(/M(\d+) (\d+)h(\d+)/g)) {
      drawn += Number(w);
      min = Math.min(min, Number(x), Number(y));
      max = Math.max(max, Number(x) + Number(w), Number(y) + 1);
    }
    expect(drawn).toBe(dark);
    expect(min).toBe(kQuietZone);
    expect(max).toBe(kQuietZone + m.size);
    // The three finder patterns: a dark corner with a light ring inside.
    expect([m.dark(0, 0), m.dark(0, m.size - 1), m.dark(m.size - 1, 0)]).toEqual([true, true, true]);
    expect([m.dark(1, 1), m.dark(1, m.size - 2), m.dark(m.size - 2, 1)]).toEqual([false, false, false]);
  });
});
