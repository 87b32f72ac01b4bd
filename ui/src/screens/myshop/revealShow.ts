// The reveal show's course, apart from its drawing: charge while the card is asked for,
// build for tiers that have one, the bang as the card enters the state, and out before
// the next card. In reduced motion there is no show: cards turn in place instead.
import type { ShopCard } from "../../api/myShopCalls";
import { kChargeMs, kFastChargeMs, kOutMs, kQuietStaggerMs, kQuietTurnMs, kTierShows } from "./tiers";

export type Phase = "charge" | "build" | "bang" | "out";

export interface ShowState {
  phase: Phase;
  slot: number;
  /** Known from the build on. */
  card: ShopCard | null;
  /** Cards still queued after this one. */
  queued: number;
  fast: boolean;
}

export interface RevealHooks {
  /** Asks for the card; null when that failed (the caller has already said so). */
  reveal(slot: number): Promise<ShopCard | null>;
  /** The revealed card enters the page state. */
  enter(card: ShopCard): void;
}

export interface RevealShow {
  /** Starts a show of these slots in order; ignored (false) while one runs. */
  start(slots: number[]): boolean;
  /** A click during the bang moves on. */
  click(): void;
  running(): boolean;
  dispose(): void;
}

export function createRevealShow(hooks: RevealHooks & { onChange(state: ShowState | null): void }): RevealShow {
  let queue: number[] = [];
  let state: ShowState | null = null;
  let timer: ReturnType<typeof setTimeout> | null = null;
  // Each show step checks it still belongs to the running show; dispose moves it on.
  let serial = 0;

  const set = (next: ShowState | null) => {
    state = next;
    hooks.onChange(next);
  };
  const after = (ms: number, then: () => void) => {
    timer = setTimeout(() => {
      timer = null;
      then();
    }, ms);
  };

  const next = (fast: boolean) => {
    const slot = queue.shift();
    if (slot === undefined) {
      set(null);
      return;
    }
    const mine = serial;
    set({ phase: "charge", slot, card: null, queued: queue.length, fast });
    const charged = new Promise<void>((resolve) => after(fast ? kFastChargeMs : kChargeMs, resolve));
    void Promise.all([hooks.reveal(slot), charged]).then(([card]) => {
      if (mine !== serial) return;
      if (!card) {
        queue = [];
        set(null);
        return;
      }
      const buildMs = kTierShows[card.tier].buildMs;
      if (buildMs > 0) {
        set({ ...state!, phase: "build", card });
        after(buildMs, () => bang(card));
      } else bang(card);
    });
  };

  const bang = (card: ShopCard) => {
    hooks.enter(card);
    const s = { ...state!, phase: "bang" as const, card };
    set(s);
    const show = kTierShows[card.tier];
    after(s.fast ? show.fastShowMs : show.showMs, out);
  };

  const out = () => {
    if (timer !== null) clearTimeout(timer);
    set({ ...state!, phase: "out" });
    after(kOutMs, () => next(state!.fast));
  };

  return {
    start(slots) {
      if (state !== null || slots.length === 0) return false;
      queue = [...slots];
      next(slots.length > 1);
      return true;
    },
    click() {
      if (state?.phase === "bang") out();
    },
    running: () => state !== null,
    dispose() {
      serial += 1;
      if (timer !== null) clearTimeout(timer);
      queue = [];
      state = null;
    },
  };
}

export interface QuietState {
  /** Slots asked for and not answered yet: their backs read "...". */
  revealing: ReadonlySet<number>;
  /** Slots marked as turning. */
  turning: ReadonlySet<number>;
}

export interface QuietReveal {
  revealOne(slot: number): void;
  /** Starts the cards one after another, a moment apart. */
  revealAll(slots: number[]): void;
  dispose(): void;
}

/** Reduced motion: each card turns in place while it is asked for, and is marked for a moment. */
export function createQuietReveal(hooks: RevealHooks & { onChange(state: QuietState): void }): QuietReveal {
  const revealing = new Set<number>();
  const turning = new Set<number>();
  // Cards of a "Reveal all" not started yet, and the turn marks running out.
  const starts = new Set<ReturnType<typeof setTimeout>>();
  const turns = new Set<ReturnType<typeof setTimeout>>();
  let disposed = false;
  const changed = () => !disposed && hooks.onChange({ revealing: new Set(revealing), turning: new Set(turning) });
  const after = (timers: Set<ReturnType<typeof setTimeout>>, ms: number, then: () => void) => {
    const t = setTimeout(() => {
      timers.delete(t);
      then();
    }, ms);
    timers.add(t);
  };
  const stop = (timers: Set<ReturnType<typeof setTimeout>>) => {
    for (const t of timers) clearTimeout(t);
    timers.clear();
  };

  const revealOne = (slot: number) => {
    if (revealing.has(slot) || turning.has(slot)) return;
    revealing.add(slot);
    changed();
    void hooks.reveal(slot).then((card) => {
      revealing.delete(slot);
      if (!card) {
        // A failure ends the run: the cards not started yet stay face down.
        stop(starts);
        changed();
        return;
      }
      hooks.enter(card);
      turning.add(slot);
      changed();
      after(turns, kQuietTurnMs, () => {
        turning.delete(slot);
        changed();
      });
    });
  };

  return {
    revealOne,
    revealAll(slots) {
      slots.forEach((slot, i) => (i === 0 ? revealOne(slot) : after(starts, i * kQuietStaggerMs, () => revealOne(slot))));
    },
    dispose() {
      disposed = true;
      stop(starts);
      stop(turns);
    },
  };
}
