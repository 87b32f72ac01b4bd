import { createContext } from "preact";
import { useContext } from "preact/hooks";
import type { WikiGroup } from "./structure";

/** What the wiki's parts share: its groups and how to move within it. */
export interface WikiNav {
  groups: WikiGroup[];
  /** The shown page's slug. */
  slug: string;
  /** Goes to a route, closing the menu and the search, and scrolls even when the route stays the same. */
  open(route: string): void;
  showResults(query: string): void;
}

export const WikiNavContext = createContext<WikiNav | null>(null);

export function useWikiNav(): WikiNav {
  const nav = useContext(WikiNavContext);
  if (!nav) throw new Error("useWikiNav outside the wiki");
  return nav;
}

export const wikiRoute = (slug: string, section?: string) => `/page/${encodeURIComponent(slug)}${section ? `/${encodeURIComponent(section)}` : ""}`;
