import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { asOffer, asTrade, offersPath } from "../../api/tradingPostCalls";
import { activityRow, activityTimeSince } from "./activity";
import { nextPicture, pictureSteps, wikiPictureUrl } from "./itemPicture";
import { repeatEvery } from "./refresh";
import { validUi } from "../../shell/uiConfig";
import { debounced, fullPrice, noOffersText, shortPrice, timeSince } from "./rules";

const kMin = 60_000;
const kHour = 60 * kMin;
const kDay = 24 * kHour;
const now = Date.UTC(2025, 2, 14, 12, 0, 0);

describe("short prices", () => {
  it.each([
    [0, "0"],
    [999, "999"],
    [99_999, "99,999"],
    [100_000, "100K"],
    [1_650_000, "1650K"],
    [9_999_999, "9999K"],
    [10_000_000, "10M"],
    [14_200_000, "14M"],
    [2_147_483_647, "2147M"],
  ])("%i coins read %s", (coins, text) => {
    expect(shortPrice(coins)).toBe(text);
  });

  it("gives the whole price as tooltip", () => {
    expect(fullPrice(1_650_000)).toBe("1,650,000 coins");
  });
});

describe("times since", () => {
  // The screen rounds down; the home's activity list rounds to the nearest unit.
  it.each([
    ["a moment", 59_999, "just now", "just now"],
    ["one minute", kMin, "1m ago", "1m ago"],
    ["two and a half minutes", 2.5 * kMin, "2m ago", "3m ago"],
    ["90 minutes", 90 * kMin, "1h ago", "2h ago"],
    ["23 hours 40", 23 * kHour + 40 * kMin, "23h ago", "24h ago"],
    ["a day and 13 hours", kDay + 13 * kHour, "1d ago", "2d ago"],
    ["a time ahead of the clock", -5 * kMin, "just now", "just now"],
  ])("%s", (_name, ago, screen, activity) => {
    expect(timeSince(now - ago, now)).toBe(screen);
    expect(activityTimeSince(now - ago, now)).toBe(activity);
  });
});

describe("the offers call", () => {
  it.each([
    ["", "/launcher/trading-post/offers?kind=all"],
    ["   ", "/launcher/trading-post/offers?kind=all"],
    [" whip ", "/launcher/trading-post/offers?kind=all&q=whip"],
    ["rune & ore/2", "/launcher/trading-post/offers?kind=all&q=rune%20%26%20ore%2F2"],
  ])("search %j asks %s", (search, path) => {
    expect(offersPath(search)).toBe(path);
  });

  it("takes defaults for members of the wrong type", () => {
    expect(asOffer({ obj: "4151", item: 5, price: null, kind: "swap", seller_online: "yes" })).toEqual({
      obj: 0,
      item: "",
      price: 0,
      quantity: 0,
      seller: "",
      sellerOnline: false,
      listedAt: 0,
      kind: "sell",
    });
    expect(asTrade({ side: "buy", traded_at: 12 })).toMatchObject({ side: "buy", tradedAt: 12, buyer: "" });
  });

  it("names the empty list by the search as typed", () => {
    expect(noOffersText("  whip ", "No open offers right now.")).toBe('No offers for "  whip ".');
    expect(noOffersText("  ", "No open offers right now.")).toBe("No open offers right now.");
  });
});

describe("the search timer", () => {
  beforeEach(() => void vi.useFakeTimers());
  afterEach(() => void vi.useRealTimers());

  it("typing whip letter by letter asks once, 250 ms after the last letter", () => {
    const asked: string[] = [];
    const search = debounced((text) => asked.push(text));
    for (const text of ["w", "wh", "whi", "whip"]) {
      search.change(text);
      vi.advanceTimersByTime(100);
    }
    expect(asked).toEqual([]);
    vi.advanceTimersByTime(149);
    expect(asked).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(asked).toEqual(["whip"]);
    vi.advanceTimersByTime(10_000);
    expect(asked).toEqual(["whip"]);
  });

  it("asks nothing once disposed", () => {
    const asked: string[] = [];
    const search = debounced((text) => asked.push(text));
    search.change("eel");
    search.dispose();
    vi.advanceTimersByTime(1_000);
    expect(asked).toEqual([]);
  });

  it("refreshes at once, then the given time after each ask ends, until stopped", async () => {
    let asks = 0;
    let finish: () => void = () => {};
    const stop = repeatEvery(30_000, () => {
      asks += 1;
      return new Promise<void>((resolve) => (finish = resolve));
    });
    await vi.advanceTimersByTimeAsync(0);
    expect(asks).toBe(1);
    // A slow answer holds the next ask back.
    await vi.advanceTimersByTimeAsync(60_000);
    expect(asks).toBe(1);
    finish();
    await vi.advanceTimersByTimeAsync(29_999);
    expect(asks).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(asks).toBe(2);
    finish();
    stop();
    await vi.advanceTimersByTimeAsync(120_000);
    expect(asks).toBe(2);
  });

  it("keeps refreshing after a failed ask", async () => {
    let asks = 0;
    const stop = repeatEvery(20_000, () => {
      asks += 1;
      throw new Error("down");
    });
    await vi.advanceTimersByTimeAsync(40_000);
    expect(asks).toBe(3);
    stop();
  });
});

describe("activity rows", () => {
  const trade = { obj: 4151, item: "Frostbrand dagger", quantity: 1, price: 182_500, seller: "<col=ff0000>Iskelda</col> Vale", buyer: "Old\u00a0Tobin", tradedAt: now - 90 * kMin, side: "buy" as const };

  it.each([
    ["a filled buy offer of one", trade, { sprite: "1118", spriteTitle: "Buy offer filled", label: "Frostbrand dagger" }],
    ["a filled sell offer of many", { ...trade, side: "sell" as const, quantity: 1200 }, { sprite: "1119", spriteTitle: "Sell offer filled", label: "1,200 x Frostbrand dagger" }],
  ])("%s", (_name, t, expected) => {
    expect(activityRow(t, now)).toMatchObject(expected);
  });

  it("shows the short price, the full one as tooltip, the time and who traded", () => {
    expect(activityRow(trade, now)).toMatchObject({ price: "182K", priceTitle: "182,500 coins each", when: "2h ago", title: "Vale sold to Old Tobin" });
  });
});

describe("item pictures", () => {
  it("asks the wiki by name with spaces as underscores, URL-encoded", () => {
    expect(wikiPictureUrl("https://wiki.example/", "Draught of embers (4)")).toBe("https://wiki.example/images/Draught_of_embers_(4).png");
    expect(wikiPictureUrl("http://127.0.0.1:9/wiki", "Hex rune #2/3")).toBe("http://127.0.0.1:9/wiki/images/Hex_rune_%232%2F3.png");
  });

  const sources = (icon: string | null, render: string | null, log: string[]) => ({
    wikiUrl: "https://wiki.example",
    pageIcon: async (obj: number) => (log.push(`icon ${obj}`), icon),
    launcherRender: async (obj: number) => (log.push(`render ${obj}`), render),
  });

  it("tries the wiki, then the page's icon, then the launcher's render, then nothing", async () => {
    const log: string[] = [];
    const steps = pictureSteps("Hex rune", 563, sources(null, "file:///r/00.png", log));
    expect(await nextPicture(steps, 0)).toEqual({ src: "https://wiki.example/images/Hex_rune.png", step: 0 });
    expect(log).toEqual([]);
    // The wiki's picture did not load: the page's icon has none, the launcher has one.
    expect(await nextPicture(steps, 1)).toEqual({ src: "file:///r/00.png", step: 2 });
    expect(log).toEqual(["icon 563", "render 563"]);
    expect(await nextPicture(steps, 3)).toBeNull();
  });

  it("prefers the page's icon to the launcher's render and survives a failing source", async () => {
    const log: string[] = [];
    const steps = pictureSteps("Hex rune", 563, { ...sources("blob:icon", "file:///r/00.png", log), pageIcon: async () => Promise.reject(new Error("no WebGL")) });
    expect(await nextPicture(steps, 1)).toEqual({ src: "file:///r/00.png", step: 2 });
    const better = pictureSteps("Hex rune", 563, sources("blob:icon", "file:///r/00.png", log));
    expect(await nextPicture(better, 1)).toEqual({ src: "blob:icon", step: 1 });
  });

  it("has only the wiki for an item without an id, and nothing without a name either", () => {
    expect(pictureSteps("Hex rune", 0, sources("x", "y", []))).toHaveLength(1);
    expect(pictureSteps(" ", 0, sources("x", "y", []))).toHaveLength(0);
  });
});

describe("the wiki address in the server's UI configuration", () => {
  const nav = [{ id: "home", label: "Home", target: { type: "screen", value: "home" }, icon: { type: "builtin", value: "icon_676" } }];
  it.each([
    ["an https address, without its last slash", "https://wiki.example/", "https://wiki.example"],
    ["a loopback demo server", "http://127.0.0.1:8080/wiki", "http://127.0.0.1:8080/wiki"],
    ["another scheme", "javascript:alert(1)", undefined],
    ["an address with a quote", 'https://wiki.example/"x', undefined],
    ["not text", 42, undefined],
  ])("%s", (_name, wiki_url, expected) => {
    expect(validUi({ nav, strings: {}, wiki_url })?.wikiUrl).toBe(expected);
  });
});
