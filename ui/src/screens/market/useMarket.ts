import { useEffect, useMemo, useRef, useState } from "preact/hooks";
import { tradingPostOffers, tradingPostRecent, type Offer, type Trade } from "../../api/tradingPostCalls";
import { failureText } from "../../shell/format";
import type { Page } from "../../shell/page";
import { debounced } from "./rules";
import { useEvery } from "./useEvery";

export const kTradesRefreshMs = 30_000;

export interface MarketLists {
  search: string;
  setSearch(text: string): void;
  /** The offers of the last answered search, with that search as typed. */
  offers: { list: Offer[]; search: string } | null;
  trades: Trade[] | null;
  /** The sentence of the last failed call, until offers load again. */
  failure: string | null;
}

/**
 * The Trading Post's two lists: the offers once at the start and 250 ms after the
 * search last changed; the trades at the start and every 30 seconds. Only the
 * newest offers ask counts, so a slow answer to an older search never shows.
 */
export function useMarket(page: Page): MarketLists {
  const [search, setSearchText] = useState("");
  const [offers, setOffers] = useState<MarketLists["offers"]>(null);
  const [trades, setTrades] = useState<Trade[] | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const asked = useRef(0);
  const live = useRef(true);

  const askOffers = async (text: string) => {
    const ask = ++asked.current;
    try {
      const list = await tradingPostOffers(page.api, text);
      if (!live.current || ask !== asked.current) return;
      setOffers({ list, search: text });
      setFailure(null);
    } catch (error) {
      if (live.current && ask === asked.current) setFailure(failureText(error));
    }
  };
  const searchTimer = useMemo(() => debounced((text) => void askOffers(text)), []);

  useEffect(() => {
    live.current = true;
    void askOffers("");
    return () => {
      live.current = false;
      searchTimer.dispose();
    };
  }, []);

  useEvery(kTradesRefreshMs, async () => {
    try {
      const list = await tradingPostRecent(page.api);
      if (live.current) setTrades(list);
    } catch (error) {
      if (live.current) setFailure(failureText(error));
    }
  });

  return {
    search,
    setSearch(text) {
      setSearchText(text);
      searchTimer.change(text);
    },
    offers,
    trades,
    failure,
  };
}
