#!/usr/bin/env node
// Draws every picture of the interface into public/assets/ and copies the
// pixel font. Run with `npm run assets`; the output is committed so that
// reviews see both the drawing code and the pictures.
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { appIcon } from "./appIcon.mjs";
import { kIcons, kPalette } from "./icons.mjs";
import { Canvas, hex, mix, rng, shade } from "./pixels.mjs";
import { encodePng } from "./png.mjs";
import { woffToTtf } from "./woff.mjs";

const kRoot = join(dirname(fileURLToPath(import.meta.url)), "..");
const kOut = join(kRoot, "public", "assets");

function save(name, canvas) {
  const path = join(kOut, `${name}.png`);
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, encodePng(canvas.w, canvas.h, canvas.px));
}

// ---------- textures ----------

function texture(size, base, seed, grain) {
  const c = new Canvas(size, size);
  const r = rng(seed);
  for (let y = 0; y < size; y++) {
    const band = grain ? Math.sin((y / size) * Math.PI * 6 + r() * 0.4) * 0.04 : 0;
    for (let x = 0; x < size; x++) {
      const f = 0.9 + r() * 0.16 + band;
      c.set(x, y, shade(base, f));
    }
  }
  return c;
}

function texBrown() {
  const c = texture(64, hex("#3d2c1c"), 11, true);
  const r = rng(12);
  // Grain streaks that wrap around so the tile repeats without seams.
  for (let i = 0; i < 26; i++) {
    const y = Math.floor(r() * 64), x0 = Math.floor(r() * 64), len = 4 + Math.floor(r() * 14);
    const col = r() < 0.5 ? hex("#2f2215") : hex("#43301f");
    for (let k = 0; k < len; k++) c.set((x0 + k) % 64, y, col);
  }
  return c;
}

function texDark() {
  // The joints between the cobbles are the page colour itself.
  const c = new Canvas(64, 64);
  c.rect(0, 0, 64, 64, hex("#1a150f"));
  // Faint cobbles: offset rows of rounded stones, a shade lighter than the ground.
  const r = rng(22);
  for (let row = 0; row < 4; row++) {
    for (let col = 0; col < 4; col++) {
      const ox = col * 16 + (row % 2) * 8, oy = row * 16;
      const tone = hex("#221b13");
      for (let y = 1; y < 15; y++)
        for (let x = 1; x < 15; x++) {
          const corner = (x < 3 || x > 12) && (y < 3 || y > 12);
          if (!corner && r() > 0.08) c.set((ox + x) % 64, (oy + y) % 64, shade(tone, 0.92 + r() * 0.14));
        }
      for (let x = 2; x < 13; x++) c.set((ox + x) % 64, (oy + 1) % 64, hex("#2a2218"));
    }
  }
  return c;
}

// ---------- nine-slice frames ----------

/** Rings from the outside in: each entry is [topLeftColour, bottomRightColour]. */
function rings(size, layers, fill) {
  const c = new Canvas(size, size);
  for (let y = 0; y < size; y++)
    for (let x = 0; x < size; x++) {
      const d = Math.min(x, y, size - 1 - x, size - 1 - y);
      if (d < layers.length) {
        const [tl, br] = layers[d];
        const near = x === d || y === d;
        const far = x === size - 1 - d || y === size - 1 - d;
        const lit = near && !far ? true : far && !near ? false : x + y < size - 1;
        c.set(x, y, lit ? tl : br);
      } else if (fill) c.set(x, y, fill(x, y));
    }
  return c;
}

function panelFrame() {
  const k = hex("#000000");
  const wood = hex("#4d3a25");
  const c = rings(36, [
    [k, k],
    [hex("#5c4429"), hex("#2a1d11")],
    [hex("#3f2e1c"), hex("#33251a")],
    [hex("#a07c44"), hex("#6a5030")],
    [wood, wood],
    [wood, wood],
    [wood, wood],
    [shade(wood, 0.9), shade(wood, 0.9)],
    [hex("#6a5030"), hex("#a07c44")],
    [hex("#1c140c"), hex("#1c140c")],
    [hex("#0e0a06"), hex("#3a2b1c")],
    [hex("#221910"), hex("#4a3824")],
  ]);
  const r = rng(31);
  // Wood grain inside the frame band.
  for (let y = 0; y < 36; y++)
    for (let x = 0; x < 36; x++) {
      const d = Math.min(x, y, 35 - x, 35 - y);
      if (d >= 4 && d <= 7 && r() < 0.25) c.set(x, y, shade(c.get(x, y), r() < 0.5 ? 0.82 : 1.12));
    }
  // Iron corner plates with a brass stud.
  for (const [cx, cy] of [[0, 0], [24, 0], [0, 24], [24, 24]]) {
    for (let y = 2; y < 10; y++) for (let x = 2; x < 10; x++) {
      const edge = x === 2 || y === 2 || x === 9 || y === 9;
      c.set(cx + x, cy + y, edge ? hex("#1a1a1a") : (x + y < 10 ? hex("#6c6c70") : hex("#48484c")));
    }
    c.rect(cx + 5, cy + 5, 2, 2, hex("#ffd84a"));
    c.set(cx + 5, cy + 5, hex("#fff2a8"));
    c.set(cx + 6, cy + 6, hex("#a07420"));
  }
  return c;
}

function slotFrame() {
  return rings(18, [
    [hex("#0b0805"), hex("#4a3c2a")],
    [hex("#120d08"), hex("#3a2f20")],
    [hex("#1e1710"), hex("#2f261b")],
    [hex("#2b2419"), hex("#2b2419")],
    [hex("#2b2419"), hex("#2b2419")],
    [hex("#2b2419"), hex("#2b2419")],
  ]);
}

function stoneButton(body, light, dark, seed) {
  const r = rng(seed);
  return rings(
    24,
    [
      [hex("#000000"), hex("#000000")],
      [light, shade(dark, 0.8)],
      [mix(light, body, 0.5), dark],
    ],
    () => shade(body, 0.93 + r() * 0.12),
  );
}

function greenEdge() {
  return rings(30, [
    [hex("#000000"), hex("#000000")],
    [hex("#9cf07a"), hex("#15480e")],
    [hex("#6fd24e"), hex("#1f6316")],
    [hex("#317b22"), hex("#317b22")],
    [hex("#317b22"), hex("#317b22")],
    [hex("#317b22"), hex("#317b22")],
    [hex("#317b22"), hex("#317b22")],
    [hex("#317b22"), hex("#317b22")],
    [hex("#317b22"), hex("#317b22")],
    [hex("#317b22"), hex("#317b22")],
  ]);
}

function greenTile(size, base) {
  const c = new Canvas(size, size);
  for (let y = 0; y < size; y++)
    for (let x = 0; x < size; x++) c.set(x, y, (x + y) % 4 === 0 ? shade(base, 1.06) : base);
  return c;
}

function smallEdge() {
  return rings(18, [
    [hex("#000000"), hex("#000000")],
    [hex("#8ad86c"), hex("#163f10")],
    [hex("#5cb842"), hex("#235f18")],
    [hex("#3d8a2c"), hex("#2f7322")],
    [hex("#357d26"), hex("#357d26")],
    [hex("#357d26"), hex("#357d26")],
  ]);
}

// ---------- icons ----------

function icon(rows) {
  const c = new Canvas(16, 16);
  const padded = rows.map((row) => row.padEnd(16, ".").slice(0, 16));
  c.sprite(padded, kPalette);
  c.outline();
  return c.scaled(2);
}

// ---------- tokens ----------

function token(n) {
  const c = new Canvas(n, n);
  const r = n / 2 - 0.5;
  const cx = n / 2 - 0.5, cy = n / 2 - 0.5;
  for (let y = 0; y < n; y++)
    for (let x = 0; x < n; x++) {
      const d = Math.hypot(x - cx, y - cy);
      if (d > r) continue;
      const t = (x - cx + (y - cy)) / (2 * r);
      if (d > r - Math.max(1, n / 12)) c.set(x, y, hex("#0d2a4a"));
      else if (d > r - Math.max(2, n / 6)) c.set(x, y, mix(hex("#bfefff"), hex("#2f7fc0"), t + 0.5));
      else c.set(x, y, mix(hex("#6cc8ff"), hex("#1c5a9c"), t + 0.5));
    }
  // A six-point ice crystal in the middle.
  const arm = n * 0.26;
  for (let a = 0; a < 6; a++) {
    const ang = (a * Math.PI) / 3 + Math.PI / 6;
    const x1 = Math.round(cx + Math.cos(ang) * arm), y1 = Math.round(cy + Math.sin(ang) * arm);
    c.line(Math.round(cx), Math.round(cy), x1, y1, hex("#ffffff"));
    if (n >= 32) c.line(Math.round(cx) + 1, Math.round(cy), x1 + 1, y1, hex("#e6f8ff"));
  }
  c.set(Math.round(cx), Math.round(cy), hex("#ffffff"));
  // Glint.
  const g = Math.max(1, Math.round(n / 12));
  c.rect(Math.round(n * 0.28), Math.round(n * 0.22), g, g, hex("#ffffff"));
  return c;
}

function pack(index) {
  const c = new Canvas(48, 48);
  if (index === 0) {
    c.blit(token(24), 12, 14);
  } else {
    // A pyramid of coins: row k from the top holds k coins.
    const rows = index + 1;
    const coin = token(12);
    const stepX = 8, stepY = 6;
    if (index >= 4) {
      c.rect(2, 32, 44, 13, hex("#6b4a2a"));
      c.rect(2, 32, 44, 2, hex("#9c7446"));
      c.rect(2, 38, 44, 1, hex("#3b2a18"));
      c.rect(20, 35, 8, 7, hex("#ffd84a"));
      c.rect(23, 38, 2, 2, hex("#3b2a18"));
    }
    const bottom = index >= 4 ? 24 : 34;
    for (let k = 1; k <= rows; k++) {
      const y = bottom - (rows - k) * stepY;
      const width = (k - 1) * stepX + 12;
      const x0 = Math.round((48 - width) / 2);
      for (let i = 0; i < k; i++) c.blit(coin, x0 + i * stepX, y);
    }
  }
  c.outline();
  return c.scaled(2);
}

// ---------- the word mark ----------

const kGlyphs = {
  V: ["1...1", "1...1", "1...1", "1...1", ".1.1.", ".1.1.", "..1.."],
  E: ["11111", "1....", "1....", "1111.", "1....", "1....", "11111"],
  X: ["1...1", "1...1", ".1.1.", "..1..", ".1.1.", "1...1", "1...1"],
  M: ["1...1", "11.11", "1.1.1", "1.1.1", "1...1", "1...1", "1...1"],
  O: [".111.", "1...1", "1...1", "1...1", "1...1", "1...1", ".111."],
  R: ["1111.", "1...1", "1...1", "1111.", "1.1..", "1..1.", "1...1"],
};

function logo() {
  const c = new Canvas(128, 32);
  const word = "VEXMOOR";
  const s = 2, gap = 3;
  const width = word.length * 5 * s + (word.length - 1) * gap;
  let ox = Math.floor((128 - width) / 2);
  const oy = 5;
  for (const ch of word) {
    const g = kGlyphs[ch];
    g.forEach((row, y) =>
      [...row].forEach((bit, x) => {
        if (bit !== "1") return;
        for (let j = 0; j < s; j++)
          for (let i = 0; i < s; i++) {
            const yy = y * s + j;
            const col = yy < 4 ? hex("#fff2a8") : yy < 8 ? hex("#ffd84a") : yy < 11 ? hex("#ff981f") : hex("#c4620c");
            c.set(ox + x * s + i, oy + yy, col);
          }
      }),
    );
    ox += 5 * s + gap;
  }
  c.outline(hex("#2a1606"));
  c.outline();
  c.shadow();
  // A thin blade under the word.
  c.rect(22, 25, 84, 1, hex("#b9b9b9"));
  c.rect(22, 26, 84, 1, hex("#5a5a5a"));
  c.rect(60, 23, 8, 5, hex("#ffd84a"));
  c.rect(62, 24, 4, 3, hex("#d23a2a"));
  return c.scaled(2);
}

// ---------- scenes ----------

function sky(c, top, bottom, horizon) {
  for (let y = 0; y < horizon; y++) {
    const t = y / horizon;
    const col = mix(top, bottom, t * t);
    for (let x = 0; x < c.w; x++) {
      // Ordered dither between bands keeps the gradient pixel-crisp.
      const d = ((x % 2) * 2 + (y % 2)) / 4;
      c.set(x, y, mix(col, bottom, d * 0.06));
    }
  }
}

function ridge(c, base, amp, freq, seed, col) {
  const r = rng(seed);
  const phases = [r() * 6, r() * 6, r() * 6];
  for (let x = 0; x < c.w; x++) {
    const h = base + Math.sin(x * freq + phases[0]) * amp + Math.sin(x * freq * 2.3 + phases[1]) * amp * 0.4 + Math.sin(x * freq * 5.1 + phases[2]) * amp * 0.15;
    for (let y = Math.round(h); y < c.h; y++) c.set(x, y, col);
  }
}

function stars(c, count, maxY, seed) {
  const r = rng(seed);
  for (let i = 0; i < count; i++) {
    const x = Math.floor(r() * c.w), y = Math.floor(r() * maxY);
    c.set(x, y, r() < 0.3 ? hex("#ffffff") : hex("#c8b8ff", 170));
  }
}

function tower(c, x, groundY, w, h, col, lit) {
  c.rect(x, groundY - h, w, h, col);
  for (let i = 0; i < w; i += 2) c.rect(x + i, groundY - h - 2, 1, 2, col);
  c.poly([[x - 1, groundY - h - 2], [x + w / 2, groundY - h - 10], [x + w + 1, groundY - h - 2]], col);
  for (let wy = groundY - h + 4; wy < groundY - 4; wy += 6) c.rect(x + Math.floor(w / 2) - 1, wy, 2, 3, lit);
}

// The sign-in picture: a warrior faces a frost dragon in the snow.
function sidebarArt() {
  const c = new Canvas(105, 140);
  sky(c, hex("#0a1430"), hex("#7aa0c8"), 96);
  stars(c, 45, 40, 41);
  // Aurora ribbons.
  for (let x = 0; x < c.w; x++) {
    const y = 22 + Math.round(Math.sin(x * 0.09) * 5 + Math.sin(x * 0.23) * 2);
    for (let k = 0; k < 7; k++) c.set(x, y + k, hex(k < 3 ? "#6affc8" : "#4ad0ff", 60 - k * 7));
  }
  ridge(c, 70, 7, 0.06, 43, hex("#9ab4d4"));
  // Snow caps on the far peaks.
  for (let x = 0; x < c.w; x++) for (let y = 0; y < c.h; y++) {
    if (c.get(x, y)[0] === 0x9a && c.get(x, y - 3)[0] !== 0x9a) c.set(x, y, hex("#eef6ff"));
  }
  ridge(c, 88, 5, 0.08, 44, hex("#5a7498"));
  // Snowfield.
  const r = rng(46);
  for (let y = 98; y < 140; y++) for (let x = 0; x < c.w; x++) {
    const drift = Math.sin(x * 0.12 + y * 0.05) * 0.04;
    c.set(x, y, shade(hex("#dfeaf6"), 0.92 + drift + r() * 0.05));
  }
  for (let x = 0; x < c.w; x++) c.set(x, 98 + Math.round(Math.sin(x * 0.1) * 1.5), hex("#ffffff"));

  // The frost dragon, rearing on the right.
  const ice = hex("#a8dcf4"), iceDark = hex("#5a9cc8"), iceDeep = hex("#2a5a88"), wing = hex("#7ab8e0", 220);
  c.poly([[62, 60], [96, 30], [104, 44], [90, 56], [100, 64], [76, 72]], wing);
  for (const [x0, y0, x1, y1] of [[66, 62, 96, 30], [72, 66, 104, 44], [76, 70, 100, 64]]) c.line(x0, y0, x1, y1, iceDeep);
  c.ellipse(80, 90, 13, 9, ice);
  c.ellipse(80, 93, 10, 5, hex("#d8f2ff"));
  c.poly([[72, 86], [64, 58], [70, 56], [80, 84]], ice);
  c.poly([[60, 54], [72, 50], [74, 58], [62, 62]], ice);
  c.poly([[60, 54], [50, 60], [52, 63], [62, 62]], ice);
  c.poly([[68, 51], [74, 42], [73, 52]], iceDark);
  c.poly([[64, 52], [66, 43], [68, 52]], iceDark);
  c.set(63, 56, hex("#ff4a4a"));
  c.set(64, 56, hex("#ff4a4a"));
  c.poly([[90, 94], [104, 100], [104, 104], [88, 99]], ice);
  c.rect(72, 96, 4, 6, iceDark);
  c.rect(84, 96, 4, 6, iceDark);
  for (let i = 0; i < 5; i++) c.poly([[70 + i * 3, 78 - i * 4], [73 + i * 3, 74 - i * 4], [73 + i * 3, 79 - i * 4]], iceDeep);
  // Its breath: a cone of frost towards the warrior.
  for (let i = 0; i < 60; i++) {
    const t = r();
    const x = 50 - t * 26, y = 62 + t * 22 + (r() - 0.5) * t * 14;
    c.set(x, y, hex(r() < 0.5 ? "#ffffff" : "#bfe8ff", 200));
  }

  // The warrior, shield up, sword raised.
  const steel = hex("#b8c0c8"), steelDark = hex("#6a7078"), cloak = hex("#8a1e22"), skin = hex("#e0b090");
  c.poly([[16, 94], [22, 80], [30, 80], [32, 102], [14, 104]], cloak);
  c.rect(21, 84, 8, 12, steel);
  c.rect(21, 84, 2, 12, hex("#e0e6ec"));
  c.rect(22, 96, 3, 8, steelDark);
  c.rect(26, 96, 3, 8, steelDark);
  c.rect(22, 77, 6, 7, steel);
  c.rect(23, 80, 5, 2, skin);
  c.rect(22, 76, 6, 1, hex("#ffd84a"));
  c.poly([[28, 82], [36, 80], [37, 92], [31, 95]], hex("#6a3a1a"));
  c.frame(29, 82, 8, 12, hex("#ffd84a"));
  c.rect(32, 86, 2, 4, hex("#ffd84a"));
  c.line(20, 84, 16, 74, steelDark);
  c.line(16, 74, 12, 60, hex("#f0f8ff"));
  c.line(17, 74, 13, 60, hex("#c8d0d8"));
  c.rect(14, 73, 5, 1, hex("#ffd84a"));

  // Footprints and falling snow.
  for (let i = 0; i < 6; i++) c.rect(10 + i * 3 - (i % 2), 110 + i * 4, 2, 1, hex("#b0c4dc"));
  for (let i = 0; i < 90; i++) c.set(Math.floor(r() * c.w), Math.floor(r() * 130), hex("#ffffff", 150 + Math.floor(r() * 100)));
  return c.scaled(4);
}

function featuredArt() {
  const c = new Canvas(200, 100);
  sky(c, hex("#07140e"), hex("#3a6a3a"), 70);
  stars(c, 60, 40, 51);
  c.disc(160, 20, 10, hex("#e0ffd0"));
  c.disc(163, 18, 9, hex("#1a3320"));
  ridge(c, 62, 4, 0.04, 52, hex("#10281a"));
  // Bare trees.
  for (const tx of [20, 120, 182]) {
    c.rect(tx, 36, 2, 30, hex("#06100a"));
    c.line(tx, 46, tx - 8, 38, hex("#06100a"));
    c.line(tx + 1, 42, tx + 9, 34, hex("#06100a"));
    c.line(tx - 5, 42, tx - 8, 44, hex("#06100a"));
  }
  ridge(c, 76, 2, 0.06, 53, hex("#0c1c10"));
  // Tombstones.
  for (const [x, h] of [[30, 12], [52, 9], [140, 11], [168, 8], [96, 10]]) {
    c.rect(x, 78 - h, 8, h, hex("#5a5e5a"));
    c.rect(x + 1, 77 - h, 6, 1, hex("#5a5e5a"));
    c.rect(x + 1, 79 - h, 1, h - 2, hex("#7a807a"));
    c.rect(x + 3, 81 - h, 2, 4, hex("#3a3e3a"));
  }
  for (let y = 70; y < 86; y++) for (let x = 0; x < 200; x++) if ((x * 5 + y * 11) % 7 < 2) c.set(x, y, hex("#8aff8a", 22));
  // Shambling figures, arms out, eyes glowing.
  for (const [x, s] of [[64, 1], [84, 1], [110, 1], [152, 1]]) {
    const body = hex("#2c3a26");
    const skin = hex("#6e8a56");
    c.rect(x, 62, 6, 12, body);
    c.rect(x + 1, 62, 1, 10, hex("#3c4c34"));
    c.rect(x + 1, 57, 5, 5, skin);
    c.rect(x + 6 * s, 64, 6, 2, skin);
    c.rect(x + 6 * s, 63, 6, 1, body);
    c.rect(x + 1, 74, 2, 6, body);
    c.rect(x + 4, 74, 2, 5, body);
    c.set(x + 4, 59, hex("#7cff5a"));
    c.set(x + 2, 59, hex("#7cff5a"));
  }
  const r = rng(54);
  for (let y = 80; y < 100; y++) for (let x = 0; x < 200; x++) c.set(x, y, r() < 0.1 ? hex("#1c3a1c") : hex("#0a140c"));
  return c.scaled(4);
}

// The slot of a chosen card: the same well, rimmed in gold.
function slotChosen() {
  return rings(18, [
    [hex("#0b0805"), hex("#0b0805")],
    [hex("#ffb000"), hex("#ffd84a")],
    [hex("#b07000"), hex("#e0a020")],
    [hex("#2b2419"), hex("#2b2419")],
    [hex("#2b2419"), hex("#2b2419")],
    [hex("#2b2419"), hex("#2b2419")],
  ]);
}

// Pictures of the two looks offered at Play. Each scene is drawn once at
// 160x90; high detail adds lighting and texture, low detail is the flat scene
// at half resolution, scaled back up.
function lookScene(kind, detail) {
  const c = new Canvas(160, 90);
  const today = kind === "standard";
  sky(c, hex(today ? "#2a5aa8" : "#1c1030"), hex(today ? "#a8d8f0" : "#f0a048"), 58);
  if (today) {
    for (const [x, y, w] of [[20, 14, 26], [96, 9, 34], [130, 22, 20]]) {
      c.rect(x, y, w, 4, hex("#ffffff", 220));
      c.rect(x + 4, y - 3, w - 10, 3, hex("#ffffff", 220));
      if (detail) c.rect(x + 2, y + 4, w - 4, 1, hex("#c0d8ec"));
    }
    c.disc(138, 12, 6, hex("#fff8c0"));
  } else {
    stars(c, 40, 30, 71);
    c.disc(34, 40, 12, hex("#ffcc66"));
    if (detail) c.disc(34, 40, 16, hex("#ffcc66", 50));
  }
  ridge(c, 48, 5, 0.05, today ? 61 : 72, hex(today ? "#5a7a9a" : "#4a2a4a"));
  ridge(c, 58, 4, 0.07, today ? 62 : 73, hex(today ? "#3c8a3c" : "#3a2a30"));
  // A keep on the hill, its banner in the wind.
  const wall = hex(today ? "#9a9486" : "#5a4e5a");
  const dark = hex(today ? "#6a6458" : "#3a3040");
  const lit = hex(today ? "#3a3630" : "#ffb84a");
  c.rect(92, 36, 30, 24, wall);
  for (let i = 92; i < 122; i += 4) c.rect(i, 34, 2, 2, wall);
  tower(c, 86, 60, 8, 34, wall, lit);
  tower(c, 120, 60, 8, 30, wall, lit);
  c.rect(104, 48, 6, 12, dark);
  c.rect(89, 16, 1, 10, hex("#2a2a2a"));
  c.rect(90, 16, 6, 4, hex(today ? "#c02828" : "#ffb000"));
  if (detail) {
    c.rect(92, 36, 1, 24, hex("#ffffff", 40));
    for (let y = 40; y < 60; y += 4) for (let x = 94 + (y % 8 ? 2 : 0); x < 122; x += 6) c.rect(x, y, 3, 1, dark);
  }
  // Path and foreground grass.
  const r = rng(today ? 63 : 74);
  for (let y = 66; y < 90; y++) {
    for (let x = 0; x < c.w; x++) {
      const base = today ? (r() < 0.15 ? hex("#2f7a2a") : hex("#3c9a34")) : r() < 0.15 ? hex("#20301c") : hex("#2c3c22");
      c.set(x, y, base);
    }
    const mid = 104 + (y - 66) * 1.6;
    c.rect(Math.round(mid - (y - 60) * 0.8), y, Math.round((y - 60) * 1.6), 1, hex(today ? "#c8a870" : "#7a6040"));
  }
  if (detail) {
    for (let i = 0; i < 70; i++) {
      const x = Math.floor(r() * c.w), y = 68 + Math.floor(r() * 20);
      c.set(x, y, hex(today ? "#7ad060" : "#5a7a3a"));
      c.set(x, y - 1, hex(today ? "#a0e880" : "#7a9a4a", 160));
    }
    if (!today) for (let y = 0; y < 90; y++) for (let x = 0; x < 160; x++) if ((x + y) % 3 === 0 && y > 50) c.set(x, y, hex("#ff9030", 14));
  }
  // A traveller on the path.
  c.rect(70, 72, 3, 7, hex(today ? "#3050a0" : "#602040"));
  c.rect(70, 69, 3, 3, hex("#f0c8a0"));
  c.rect(69, 79, 2, 3, hex("#2a1a10"));
  c.rect(72, 79, 2, 3, hex("#2a1a10"));
  c.rect(73, 70, 1, 10, hex("#cccccc"));
  if (detail) return c.scaled(4);
  const half = new Canvas(80, 45);
  for (let y = 0; y < 45; y++) for (let x = 0; x < 80; x++) half.set(x, y, c.get(x * 2, y * 2));
  return half.scaled(8);
}

function characterBase() {
  const c = new Canvas(16, 32);
  c.sprite(
    [
      "......bbbb......",
      ".....bbbbbb.....",
      ".....nnnnnn.....",
      ".....nknnkn.....",
      ".....nnnnnn.....",
      "......nNNn......",
      ".......nn.......",
      "....tttttttt....",
      "...tttttttttt...",
      "...tttttttttt...",
      "..nttttttttttn..",
      "..nttttttttttn..",
      "..nttttttttttn..",
      "..n.tttttttt.n..",
      "..n.tttttttt.n..",
      "....bbbbbbbb....",
      "....DDDyyDDD....",
      "....llllllll....",
      "....llllllll....",
      "....llll.lll....",
      "....lll..lll....",
      "....lll..lll....",
      "....lll..lll....",
      "....lll..lll....",
      "....lll..lll....",
      "....lll..lll....",
      "....DDD..DDD....",
      "...DDDD..DDDD...",
    ],
    kPalette,
    0,
    2,
  );
  c.outline();
  return c.scaled(4);
}

// ---------- run ----------

rmSync(kOut, { recursive: true, force: true });

save("ui/tex_brown", texBrown());
save("ui/tex_dark", texDark());
save("ui/frame9c", panelFrame());
save("ui/slot9c", slotFrame());
save("ui/slot9c_chosen", slotChosen());
save("ui/stone9", stoneButton(hex("#463f35"), hex("#8e8373"), hex("#37312a"), 61));
save("ui/stone9_red", stoneButton(hex("#6e2a1e"), hex("#b8583e"), hex("#3a120c"), 62));
save("ui/btn-green-edge", greenEdge());
save("ui/btn-green-tile", greenTile(16, hex("#317b22")));
save("ui/btn-small-edge", smallEdge());
save("ui/btn-small-tile", greenTile(8, hex("#357d26")));

for (const [name, rows] of Object.entries(kIcons)) save(name, icon(rows));

save("tokens/token-ice-24", token(24));
save("tokens/token-ice-32", token(32));
save("tokens/token-ice-64", token(32).scaled(2));
for (let i = 0; i < 6; i++) save(`tokens/pack-${i + 1}`, pack(i));

save("art/logo", logo());
save("art/icon", appIcon());
save("art/char_base", characterBase());
save("art/featured-zombies", featuredArt());
save("art/sidebar-art", sidebarArt());
// The sign-in picture ships as JPEG; ImageMagick turns our PNG into one.
execFileSync("convert", [join(kOut, "art/sidebar-art.png"), "-quality", "90", join(kOut, "art/sidebar-art.jpg")]);
rmSync(join(kOut, "art/sidebar-art.png"));

// The looks' pictures ship as lossless WebP.
for (const [kind, name] of [["standard", "standard"], ["2011", "2011"]]) {
  for (const [detail, suffix] of [[true, "hd"], [false, "ld"]]) {
    const base = `art/visuals-${name}-${suffix}`;
    save(base, lookScene(kind, detail));
    execFileSync("convert", [join(kOut, `${base}.png`), "-define", "webp:lossless=true", join(kOut, `${base}.webp`)]);
    rmSync(join(kOut, `${base}.png`));
  }
}

// The pixel font (SIL Open Font License), unwrapped from WOFF to TrueType.
const fontDir = join(kRoot, "node_modules", "@fontsource", "pixelify-sans");
mkdirSync(join(kOut, "fonts"), { recursive: true });
for (const [weight, name] of [["400", "regular"], ["700", "bold"]]) {
  const woff = readFileSync(join(fontDir, "files", `pixelify-sans-latin-${weight}-normal.woff`));
  writeFileSync(join(kOut, "fonts", `pixelify-${name}.ttf`), woffToTtf(woff));
}
writeFileSync(join(kOut, "fonts", "LICENSE.txt"), readFileSync(join(fontDir, "LICENSE")));
console.log(`assets written to ${kOut}`);
