// The reveal show's course on fake timers.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { shopCard, type ShopCard, type Tier } from "../../api/myShopCalls";
import { createQuietReveal, createRevealShow, type QuietState, type ShowState } from "./revealShow";
import { effectsFor, kTierShows } from "./tiers";

const card = (slot: number, tier: Tier): ShopCard => shopCard({ slot, revealed: true, tier, title: `Card ${slot}`, list_tokens: 100, price_tokens: 50, percent_off: 50 });

let revealed: number[];
let entered: number[];
let answers: Map<number, ShopCard | null>;
const reveal = async (slot: number) => {
  revealed.push(slot);
  return answers.has(slot) ? answers.get(slot)! : card(slot, "common");
};

beforeEach(() => {
  vi.useFakeTimers();
  revealed = [];
  entered = [];
  answers = new Map();
});
afterEach(() => vi.useRealTimers());

function show() {
  const states: (ShowState | null)[] = [];
  const s = createRevealShow({ reveal, enter: (c) => entered.push(c.slot), onChange: (st) => states.push(st) });
  const phase = () => states[states.length - 1]?.phase ?? null;
  return { s, states, phase, last: () => states[states.length - 1] ?? null };
}

describe("the reveal show", () => {
  it("charges at least 1300 ms, bangs the card into the state, and closes after the show time", async () => {
    const { s, phase, last } = show();
    expect(s.start([2])).toBe(true);
    expect(last()).toEqual({ phase: "charge", slot: 2, card: null, queued: 0, fast: false });
    await vi.advanceTimersByTimeAsync(1299);
    expect(phase()).toBe("charge");
    expect(entered).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(phase()).toBe("bang");
    expect(entered).toEqual([2]);
    await vi.advanceTimersByTimeAsync(kTierShows.common.showMs);
    expect(phase()).toBe("out");
    await vi.advanceTimersByTimeAsync(240);
    expect(last()).toBeNull();
    expect(s.running()).toBe(false);
  });

  it.each([
    ["uncommon", 700],
    ["rare", 1700],
  ] as const)("builds a %s card for %i ms before the bang", async (tier, buildMs) => {
    answers.set(0, card(0, tier));
    const { s, phase, last } = show();
    s.start([0]);
    await vi.advanceTimersByTimeAsync(1300);
    expect(last()).toMatchObject({ phase: "build", card: { tier } });
    expect(entered).toEqual([]);
    await vi.advanceTimersByTimeAsync(buildMs - 1);
    expect(phase()).toBe("build");
    await vi.advanceTimersByTimeAsync(1);
    expect(phase()).toBe("bang");
    expect(entered).toEqual([0]);
  });

  it("reveal all with three cards runs fast, counting down what is still queued", async () => {
    const { s, states, phase } = show();
    s.start([0, 1, 3]);
    expect(states[0]).toMatchObject({ slot: 0, queued: 2, fast: true });
    await vi.advanceTimersByTimeAsync(700);
    expect(phase()).toBe("bang");
    await vi.advanceTimersByTimeAsync(kTierShows.common.fastShowMs + 240);
    expect(states[states.length - 1]).toMatchObject({ phase: "charge", slot: 1, queued: 1, fast: true });
    // A click during the bang moves on at once; a click in the charge does nothing.
    s.click();
    expect(phase()).toBe("charge");
    await vi.advanceTimersByTimeAsync(700);
    s.click();
    expect(phase()).toBe("out");
    await vi.advanceTimersByTimeAsync(240 + 700);
    expect(states[states.length - 1]).toMatchObject({ phase: "bang", slot: 3, queued: 0 });
    expect(revealed).toEqual([0, 1, 3]);
  });

  it("ignores a reveal asked for while a show runs", async () => {
    const { s } = show();
    s.start([0]);
    expect(s.start([1])).toBe(false);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(revealed).toEqual([0]);
  });

  it("a failed reveal empties the queue and closes the show", async () => {
    answers.set(1, null);
    const { s, last } = show();
    s.start([0, 1, 2]);
    await vi.advanceTimersByTimeAsync(700 + kTierShows.common.fastShowMs + 240 + 700);
    expect(last()).toBeNull();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(revealed).toEqual([0, 1]);
    expect(entered).toEqual([0]);
    expect(s.start([2])).toBe(true);
  });
});

describe("revealing in reduced motion", () => {
  function quiet() {
    const states: QuietState[] = [];
    const q = createQuietReveal({ reveal, enter: (c) => entered.push(c.slot), onChange: (st) => states.push(st) });
    return { q, last: () => states[states.length - 1]! };
  }

  it("reveal all on four cards asks 220 ms apart, and marks each turning for 1200 ms", async () => {
    const { q, last } = quiet();
    q.revealAll([0, 1, 2, 3]);
    expect(revealed).toEqual([0]);
    await vi.advanceTimersByTimeAsync(219);
    expect(revealed).toEqual([0]);
    expect([...last().turning]).toEqual([0]);
    await vi.advanceTimersByTimeAsync(1);
    expect(revealed).toEqual([0, 1]);
    await vi.advanceTimersByTimeAsync(440);
    expect(revealed).toEqual([0, 1, 2, 3]);
    expect(entered).toEqual([0, 1, 2, 3]);
    await vi.advanceTimersByTimeAsync(1200 - 660);
    expect([...last().turning]).toEqual([1, 2, 3]);
    await vi.advanceTimersByTimeAsync(660);
    expect(last().turning.size).toBe(0);
  });

  it("shows a card as being revealed until its answer, and asks for it only once", async () => {
    let release: (c: ShopCard | null) => void = () => {};
    const states: QuietState[] = [];
    const q = createQuietReveal({
      reveal: (slot) => {
        revealed.push(slot);
        return new Promise((r) => (release = r));
      },
      enter: (c) => entered.push(c.slot),
      onChange: (st) => states.push(st),
    });
    q.revealOne(0);
    q.revealOne(0);
    expect(revealed).toEqual([0]);
    expect([...states[states.length - 1]!.revealing]).toEqual([0]);
    release(card(0, "rare"));
    await vi.advanceTimersByTimeAsync(0);
    expect(entered).toEqual([0]);
    expect(states[states.length - 1]).toEqual({ revealing: new Set(), turning: new Set([0]) });
  });

  it("stops the run at a failure: the cards not started stay face down", async () => {
    answers.set(1, null);
    const { q } = quiet();
    q.revealAll([0, 1, 2, 3]);
    await vi.advanceTimersByTimeAsync(5000);
    expect(revealed).toEqual([0, 1]);
    expect(entered).toEqual([0]);
  });
});

describe("the effects of a bang", () => {
  it.each([
    ["common", 18, 7, 0],
    ["uncommon", 44, 12, 4],
    ["rare", 84, 20, 11],
  ] as const)("%s: %i sparks, %i puffs, %i fireworks within their ranges", (tier, sparks, puffs, fireworks) => {
    const side = 800;
    const e = effectsFor(tier, side);
    expect([e.sparks.length, e.smoke.length, e.fireworks.length]).toEqual([sparks, puffs, fireworks]);
    const colours = kTierShows[tier].colours;
    e.sparks.forEach((s, i) => {
      expect(Math.abs(s.angle - (i * 360) / sparks)).toBeLessThanOrEqual(7);
      expect(s.distance).toBeGreaterThanOrEqual(0.26 * side);
      expect(s.distance).toBeLessThanOrEqual(0.7 * side);
      expect([4, 6, 8, 10]).toContain(s.size);
      expect(s.colour).toBe(colours[i % colours.length]);
      expect(s.delay).toBeLessThanOrEqual(140);
    });
    e.smoke.forEach((p, i) => {
      expect(Math.abs(p.angle - (i * 360) / puffs)).toBeLessThanOrEqual(12);
      expect([10, 14, 18, 22]).toContain(p.size);
      expect(p.colour).toBe(["#8a8478", "#5c564c", "#a8a294"][i % 3]);
      expect(p.delay).toBeLessThanOrEqual(260);
    });
    e.fireworks.forEach((f, i) => {
      if (i % 2 === 0) expect(f.x >= 6 && f.x <= 32).toBe(true);
      else expect(f.x >= 68 && f.x <= 94).toBe(true);
      expect(f.y >= 10 && f.y <= 62).toBe(true);
      expect(f.delay >= (i + 1) * 260 && f.delay <= (i + 1) * 420 + 200).toBe(true);
      expect(f.width >= 9 && f.width <= 17).toBe(true);
      expect(f.rays).toBe(14);
    });
  });

  it("takes the ends of every range", () => {
    const low = effectsFor("rare", 100, () => 0);
    const high = effectsFor("rare", 100, () => 0.999999);
    expect([low.sparks[0]!.size, high.sparks[0]!.size]).toEqual([4, 10]);
    expect([low.smoke[0]!.size, high.smoke[0]!.size]).toEqual([10, 22]);
    expect(low.fireworks[0]!.delay).toBe(260);
  });
});
