import { describe, expect, it } from "vitest";
import { imageSource, spriteFactor } from "./images";

const server = (path: string) => `http://game.test${path}`;

describe("image block sources", () => {
  it.each<[string, { kind: string; value: string; src: string }, ReturnType<typeof imageSource>]>([
    ["a sprite by id", { kind: "sprite", value: "423-54", src: "" }, { kind: "sprite", src: "http://game.test/launcher/v2/sprite/423-54.png" }],
    ["a sprite with its own address", { kind: "sprite", value: "1", src: "https://cdn.test/s.png" }, { kind: "sprite", src: "https://cdn.test/s.png" }],
    ["the page's own art, never the server's", { kind: "art", value: "art/logo.png", src: "https://cdn.test/x.png" }, { kind: "picture", src: "/assets/art/logo.png" }],
    ["an upload", { kind: "media", value: "banner.png", src: "" }, { kind: "picture", src: "http://game.test/launcher/v2/ui/media/banner.png" }],
    ["an upload with its own address", { kind: "", value: "", src: "https://cdn.test/b.png" }, { kind: "picture", src: "https://cdn.test/b.png" }],
  ])("%s", (_name, block, want) => {
    expect(imageSource(block, server)).toEqual(want);
  });

  it.each<[string, [number, number, number, number, number], number]>([
    ["grows to the block's scale when there is room", [16, 16, 400, 200, 4], 4],
    ["stops at the box's height", [16, 40, 400, 100, 4], 2],
    ["stops at the column's width", [60, 10, 130, 200, 4], 2],
    ["never below 1, even when too large", [300, 300, 100, 100, 3], 1],
    ["the column's width not known yet", [10, 10, 0, 100, 3], 3],
  ])("a sprite %s", (_name, [w, h, bw, bh, scale], factor) => {
    expect(spriteFactor(w, h, bw, bh, scale)).toBe(factor);
  });
});
