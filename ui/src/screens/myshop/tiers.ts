// The reveal show's tiers and the geometry of their effects.
import type { Tier } from "../../api/myShopCalls";

export interface TierShow {
  name: string;
  buildMs: number;
  showMs: number;
  fastShowMs: number;
  sparks: number;
  smoke: number;
  fireworks: number;
  colours: readonly string[];
  flashes: number;
  rings: number;
  /** Sets of light rays: none for common, a second set behind for rare. */
  rays: number;
  halos: number;
}

export const kTierShows: Readonly<Record<Tier, TierShow>> = {
  common: { name: "Common", buildMs: 0, showMs: 2800, fastShowMs: 1500, sparks: 18, smoke: 7, fireworks: 0, colours: ["#b4b4b4", "#ffffff", "#8a8a8a"], flashes: 1, rings: 1, rays: 0, halos: 1 },
  uncommon: {
    name: "Uncommon",
    buildMs: 700,
    showMs: 3800,
    fastShowMs: 2200,
    sparks: 44,
    smoke: 12,
    fireworks: 4,
    colours: ["#00ff00", "#ffffff", "#00ff00", "#ffff00"],
    flashes: 1,
    rings: 2,
    rays: 1,
    halos: 2,
  },
  rare: {
    name: "Rare!",
    buildMs: 1700,
    showMs: 6000,
    fastShowMs: 3600,
    sparks: 84,
    smoke: 20,
    fireworks: 11,
    colours: ["#ff981f", "#ffff00", "#ffffff", "#ff981f", "#ff3030"],
    flashes: 2,
    rings: 3,
    rays: 2,
    halos: 3,
  },
};

export const kChargeMs = 1300;
export const kFastChargeMs = 700;
export const kOutMs = 240;
export const kQuietTurnMs = 1200;
export const kQuietStaggerMs = 220;

export interface Spark {
  angle: number; // degrees
  distance: number; // px
  size: number; // px
  colour: string;
  delay: number; // ms
}

export interface Puff {
  angle: number;
  distance: number;
  size: number;
  colour: string;
  delay: number;
}

export interface Firework {
  x: number; // per cent across
  y: number; // per cent down
  width: number; // per cent of the window's width
  delay: number;
  rays: number;
  colours: [string, string];
}

export interface Effects {
  sparks: Spark[];
  smoke: Puff[];
  fireworks: Firework[];
}

const kSmokeGreys = ["#8a8478", "#5c564c", "#a8a294"];
const kSparkSizes = [4, 6, 8, 10];

/** The effects of one bang, random within the tier's ranges; `side` is the window's smaller side. */
export function effectsFor(tier: Tier, side: number, random: () => number = Math.random): Effects {
  const show = kTierShows[tier];
  const between = (lo: number, hi: number) => lo + random() * (hi - lo);
  const pick = <T>(list: readonly T[]) => list[Math.min(list.length - 1, Math.floor(random() * list.length))]!;
  const sparks = Array.from({ length: show.sparks }, (_, i) => ({
    angle: (i * 360) / show.sparks + between(-7, 7),
    distance: side * between(0.26, 0.7),
    size: pick(kSparkSizes),
    colour: show.colours[i % show.colours.length]!,
    delay: between(0, 140),
  }));
  const smoke = Array.from({ length: show.smoke }, (_, i) => ({
    angle: (i * 360) / show.smoke + between(-12, 12),
    distance: side * between(0.18, 0.46),
    size: 10 + 4 * Math.min(3, Math.floor(random() * 4)),
    colour: kSmokeGreys[i % kSmokeGreys.length]!,
    delay: between(0, 260),
  }));
  const fireworks = Array.from({ length: show.fireworks }, (_, i): Firework => {
    const n = i + 1;
    const c = show.colours;
    return {
      x: i % 2 === 0 ? between(6, 32) : between(68, 94),
      y: between(10, 62),
      width: between(9, 17),
      delay: n * between(260, 420) + between(0, 200),
      rays: 14,
      colours: [c[(2 * i) % c.length]!, c[(2 * i + 1) % c.length]!],
    };
  });
  return { sparks, smoke, fireworks };
}
