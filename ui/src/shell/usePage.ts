import { createContext } from "preact";
import { useContext, useEffect, useState } from "preact/hooks";
import type { Page } from "./page";
import type { PageState } from "./state";

export const PageContext = createContext<Page | null>(null);

export function usePage(): Page {
  const page = useContext(PageContext);
  if (!page) throw new Error("usePage outside the page");
  return page;
}

/** The page state, redrawn once per turn after any update. */
export function usePageState(): PageState {
  const page = usePage();
  const [state, setState] = useState(page.store.get());
  useEffect(() => {
    setState(page.store.get());
    return page.store.subscribe(setState);
  }, [page]);
  return state;
}
