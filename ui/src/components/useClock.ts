import { useEffect, useRef, useState } from "preact/hooks";

/**
 * The time now, renewed every `everyMs` while the view is shown: on the wall clock's
 * boundaries (each whole second for 1000). All the clocks of one period share one timer and
 * change in the same task, so that the page redraws once for all the countdowns of a screen
 * rather than once for each. Behind a hidden window it stops, and catches up at once when the
 * window shows again. With `everyMs` 0 it holds still: a view whose texts no longer change
 * with time asks nothing of the page.
 */
export function useClock(everyMs: number): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (everyMs <= 0) return;
    return subscribe(everyMs, setNow);
  }, [everyMs]);
  // A still view reads the time whenever it is drawn for another reason.
  return everyMs > 0 ? now : Date.now();
}

/**
 * Calls `onTick` with the time on the same boundaries as `useClock`, without drawing the
 * view again: for what changes the page directly, like a glow's step. Nothing with 0.
 */
export function useClockTicks(everyMs: number, onTick: (now: number) => void): void {
  const latest = useRef(onTick);
  latest.current = onTick;
  useEffect(() => {
    if (everyMs <= 0) return;
    return subscribe(everyMs, (now) => latest.current(now));
  }, [everyMs]);
}

type Listener = (now: number) => void;

interface Ticker {
  listeners: Set<Listener>;
  timer: ReturnType<typeof setTimeout> | null;
}

const tickers = new Map<number, Ticker>();
const hidden = () => document.visibilityState === "hidden";

function subscribe(everyMs: number, listener: Listener): () => void {
  let ticker = tickers.get(everyMs);
  if (!ticker) {
    ticker = { listeners: new Set(), timer: null };
    tickers.set(everyMs, ticker);
    if (tickers.size === 1) document.addEventListener("visibilitychange", onVisibility);
  }
  ticker.listeners.add(listener);
  arm(everyMs, ticker);
  return () => {
    ticker.listeners.delete(listener);
    if (ticker.listeners.size > 0) return;
    disarm(ticker);
    tickers.delete(everyMs);
    if (tickers.size === 0) document.removeEventListener("visibilitychange", onVisibility);
  };
}

function arm(everyMs: number, ticker: Ticker): void {
  if (ticker.timer !== null || hidden()) return;
  ticker.timer = setTimeout(() => tick(everyMs, ticker), everyMs - (Date.now() % everyMs));
}

function disarm(ticker: Ticker): void {
  if (ticker.timer !== null) clearTimeout(ticker.timer);
  ticker.timer = null;
}

function tick(everyMs: number, ticker: Ticker): void {
  ticker.timer = null;
  const now = Date.now();
  for (const listener of [...ticker.listeners]) listener(now);
  arm(everyMs, ticker);
}

function onVisibility(): void {
  for (const [everyMs, ticker] of tickers) {
    if (hidden()) disarm(ticker);
    else if (ticker.timer === null) tick(everyMs, ticker);
  }
}
