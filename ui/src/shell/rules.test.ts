import { describe, expect, it } from "vitest";
import { mockFlagFromQuery, launcherMockFlag } from "../host/mockFlag";
import { parseProperties } from "../host/properties";
import { mergeSettings, settingsFromText, kDefaultSettings } from "../host/settings";
import { nameAsShown } from "./names";
import { lookupText } from "./texts";
import { currentEntry, followLink, followTarget, screenFor, targetRoute, routeFromHash } from "./routes";
import { builtinNav } from "./uiConfig";
import { tokenPicture } from "../components/TokenIcon";
import { tokenBalanceText } from "../components/HeaderBar";

describe("mock flag from the query", () => {
  it.each([
    ["", false],
    ["?mock", true],
    ["?mock=", true],
    ["?mock=1", true],
    ["?mock=true", true],
    ["?mock=auth", "auth"],
    ["?mock=0", false],
    ["?mock=yes", false],
    ["?chrome&mock=auth", "auth"],
  ])("%s gives %s", (query, flag) => {
    expect(mockFlagFromQuery(query)).toBe(flag);
  });

  it.each([
    [false, true, true],
    [false, false, false],
    ["auth", false, "auth"],
    [true, false, true],
  ] as const)("launcher: query %s over configured %s gives %s", (query, configured, flag) => {
    expect(launcherMockFlag(query, configured)).toBe(flag);
  });
});

describe("properties text", () => {
  it("reads keys and values with either separator, skipping comments and blank lines", () => {
    const text = "# manifest\r\n! also a comment\n\nversion = 1.4.2\nchangelog: Faster boats\n  spaced  =  value with = sign  \nno separator here\n";
    expect(Object.fromEntries(parseProperties(text))).toEqual({
      version: "1.4.2",
      changelog: "Faster boats",
      spaced: "value with = sign",
    });
  });

  it("lets a later key win and takes the first separator", () => {
    const props = parseProperties("a=1\na=2\nurl=https://x/y\nb:c=d");
    expect(props.get("a")).toBe("2");
    expect(props.get("url")).toBe("https://x/y");
    expect(props.get("b")).toBe("c=d");
  });

  it("has no escapes or continuation lines", () => {
    expect(Object.fromEntries(parseProperties("a=x\\\nb=y"))).toEqual({ a: "x\\", b: "y" });
  });
});

describe("settings", () => {
  it.each([
    ["missing field takes its default", '{"graphics":"sd"}', { ...kDefaultSettings, graphics: "sd" }],
    ["invalid JSON gives the defaults", "{nope", kDefaultSettings],
    ["nothing stored gives the defaults", null, kDefaultSettings],
    ["a value of the wrong kind is ignored", '{"memoryMb":"lots","closeOnPlay":true}', { ...kDefaultSettings, closeOnPlay: true }],
    ["JSON that is not an object gives the defaults", "[1,2]", kDefaultSettings],
  ])("%s", (_name, stored, expected) => {
    expect(settingsFromText(stored)).toEqual(expected);
  });

  it("keeps every stored field over the defaults", () => {
    const stored = { graphics: "sd", memoryMb: 4096, channel: "beta", closeOnPlay: true, look: "classic", downloadLimitKiB: 512, interfaceSize: 125 };
    expect(mergeSettings(stored)).toEqual(stored);
  });
});

describe("text lookup", () => {
  const strings = { "play.install": "Get v{version} now ({size})", custom: "Hi {name}" };
  it.each([
    ["server text with a value", "play.install", { version: "1.2", size: "3 MB" }, "Get v1.2 now (3 MB)"],
    ["a null value disappears", "play.install", { version: null, size: "3 MB" }, "Get v now (3 MB)"],
    ["a name not given stays as written", "play.install", { version: "1.2" }, "Get v1.2 now ({size})"],
    ["built-in text when the server has none", "play.up_to_date", { version: "2.0" }, "Client up to date · v2.0"],
    ["numbers are written as text", "custom", { name: 7 }, "Hi 7"],
    ["no values leaves placeholders", "custom", undefined, "Hi {name}"],
    ["unknown key shows the key", "no.such", undefined, "no.such"],
  ])("%s", (_name, key, values, expected) => {
    expect(lookupText(strings, key, values)).toBe(expected);
  });
});

describe("name as shown", () => {
  it.each([
    ["plain", "Ashwick", "Ashwick"],
    ["colour span removed with its text", "<col=ff0000>[Mod]</col> Ashwick", "Ashwick"],
    ["two colour spans", "<col=1>a</col>Bo<col=2>b</col>b", "Bob"],
    ["other tags removed, text kept", "<img=2>Iron <b>Man</b>", "Iron Man"],
    ["unclosed colour tag keeps the name", "<col=00ff00>Greenly", "Greenly"],
    ["no-break spaces become spaces and ends are trimmed", "\u00a0Old\u00a0Tom\u00a0 ", "Old Tom"],
    ["null", null, ""],
  ])("%s", (_name, raw, shown) => {
    expect(nameAsShown(raw)).toBe(shown);
  });
});

describe("routes", () => {
  it.each([
    ["/home", { id: "home" }],
    ["/", { id: "home" }],
    ["/nowhere", { id: "home" }],
    ["/store", { id: "store" }],
    ["/store/tokens", { id: "tokens" }],
    ["/store/bonds", { id: "bonds" }],
    ["/store/my-shop", { id: "myShop" }],
    ["/store/category/capes", { id: "store", category: "capes" }],
    ["/store/item/42", { id: "store", item: "42" }],
    ["/store/category/capes/item/7", { id: "store", category: "capes", item: "7" }],
    ["/store/category/fire%20capes", { id: "store", category: "fire capes" }],
    ["/news", { id: "news" }],
    ["/news/19", { id: "news", id2: "19" }],
    ["/page/wiki", { id: "wiki", slug: "wiki" }],
    ["/page/wiki-skills/training", { id: "wiki", slug: "wiki-skills", section: "training" }],
    ["/page/wiki-Skills", { id: "page", slug: "wiki-Skills" }],
    ["/page/rules", { id: "page", slug: "rules" }],
    ["/market", { id: "market" }],
    ["/settings", { id: "settings" }],
    ["/hiscores", { id: "hiscores" }],
    ["/vote", { id: "vote" }],
    ["/friends", { id: "friends" }],
  ])("%s shows %o", (route, screen) => {
    expect(screenFor(route)).toEqual(screen);
  });

  it.each([
    ["#/store", "/store"],
    ["#", "/home"],
    ["", "/home"],
  ])("fragment %s is route %s", (hash, route) => {
    expect(routeFromHash(hash)).toBe(route);
  });

  it.each([
    [{ type: "screen", value: "tokens" }, "/store/tokens"],
    [{ type: "screen", value: "unknown" }, "/home"],
    [{ type: "page", value: "a b/c" }, "/page/a%20b%2Fc"],
    [{ type: "product", value: "7" }, "/store/item/7"],
    [{ type: "url", value: "https://x" }, null],
  ])("target %o leads to %s", (target, route) => {
    expect(targetRoute(target)).toBe(route);
  });

  it.each([
    [{ type: "url", value: "https://forum.example/" }, { open: "https://forum.example/" }],
    [{ type: "url", value: "http://forum.example/" }, null],
    [{ type: "url", value: "javascript:alert(1)" }, null],
    [{ type: "mystery", value: "https://x" }, null],
    [{ type: "screen", value: "vote" }, { route: "/vote" }],
  ])("following %o does %o", (target, follow) => {
    expect(followTarget(target)).toEqual(follow);
  });
});

describe("current navigation entry", () => {
  const nav = builtinNav();
  const labelAt = (route: string, entries = nav) => entries[currentEntry(entries, route)]?.label ?? null;
  const withTokens = [
    ...nav,
    { id: "tokens", label: "Tokens", target: { type: "screen", value: "tokens" }, icon: { type: "builtin", value: "x" } },
  ];

  it.each([
    ["/home", nav, "Home"],
    ["/store/category/capes", nav, "Store"],
    ["/page/wiki", nav, "Wiki"],
    ["/page/wiki-skills/training", nav, "Wiki"],
    ["/page/rules", nav, null],
    ["/storefront", withTokens, null],
    ["/store/tokens/x", withTokens, "Tokens"],
    ["/store/tokens", nav, "Store"],
  ])("%s marks %s", (route, entries, label) => {
    expect(labelAt(route, entries)).toBe(label);
  });

  it("prefers the first of equally long routes", () => {
    const twice = [nav[1]!, { ...nav[1]!, label: "Store again" }];
    expect(labelAt("/store", twice)).toBe("Store");
  });
});

describe("launcher links", () => {
  it.each([
    ["launcher://store/category/capes", { route: "/store/category/capes" }],
    ["launcher://store/product/12", { route: "/store/item/12" }],
    ["launcher://store/sale", { route: "/store" }],
    ["launcher://store", { route: "/store" }],
    ["launcher://tokens", { route: "/store/tokens" }],
    ["launcher://news/5", { route: "/news/5" }],
    ["launcher://news", { route: "/news" }],
    ["launcher://page/rules", { route: "/page/rules" }],
    ["launcher://nowhere", { route: "/home" }],
    ["https://example.org/a", { open: "https://example.org/a" }],
    ["http://example.org/a", { open: "http://example.org/a" }],
    ["ftp://x", null],
    ["javascript:alert(1)", null],
  ])("%s", (address, follow) => {
    expect(followLink(address)).toEqual(follow);
  });
});

describe("token picture and balance", () => {
  it.each([
    [16, "/assets/tokens/token-ice-24.png"],
    [24, "/assets/tokens/token-ice-24.png"],
    [25, "/assets/tokens/token-ice-32.png"],
    [32, "/assets/tokens/token-ice-32.png"],
    [33, "/assets/tokens/token-ice-64.png"],
    [96, "/assets/tokens/token-ice-64.png"],
  ])("size %i uses %s", (size, picture) => {
    expect(tokenPicture(size)).toBe(picture);
  });

  it.each([
    [null, "— tokens"],
    [0, "0 tokens"],
    [1234567, "1,234,567 tokens"],
  ])("balance %s reads %s", (tokens, text) => {
    expect(tokenBalanceText(tokens)).toBe(text);
  });
});
