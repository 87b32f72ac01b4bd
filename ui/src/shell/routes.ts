export type ScreenId =
  | "home"
  | "store"
  | "tokens"
  | "bonds"
  | "myShop"
  | "news"
  | "market"
  | "settings"
  | "wiki"
  | "page"
  | "hiscores"
  | "vote"
  | "friends";

export interface Screen {
  id: ScreenId;
  /** Store category or news id or page slug, as the screen needs. */
  category?: string;
  item?: string;
  id2?: string;
  slug?: string;
  section?: string;
}

export const kScreenRoutes: Readonly<Record<string, string>> = Object.freeze({
  home: "/home",
  store: "/store",
  tokens: "/store/tokens",
  hiscores: "/hiscores",
  vote: "/vote",
  market: "/market",
  news: "/news",
  friends: "/friends",
  settings: "/settings",
});

function decode(piece: string): string {
  try {
    return decodeURIComponent(piece);
  } catch {
    return piece;
  }
}

export function routePieces(route: string): string[] {
  return route.split("/").slice(1).map(decode);
}

const kWikiSlug = /^wiki(-[a-z0-9_-]+)?$/;

export function isWikiSlug(slug: string): boolean {
  return kWikiSlug.test(slug);
}

/** Picks the screen that a route shows. */
export function screenFor(route: string): Screen {
  const p = routePieces(route);
  switch (p[0]) {
    case "store": {
      if (p[1] === "tokens") return { id: "tokens" };
      if (p[1] === "bonds") return { id: "bonds" };
      if (p[1] === "my-shop") return { id: "myShop" };
      const screen: Screen = { id: "store" };
      const rest = p.slice(1);
      const c = rest.indexOf("category");
      const i = rest.indexOf("item");
      if (c >= 0 && rest[c + 1] !== undefined) screen.category = rest[c + 1];
      if (i >= 0 && rest[i + 1] !== undefined) screen.item = rest[i + 1];
      return screen;
    }
    case "news":
      return p[1] !== undefined && p[1] !== "" ? { id: "news", id2: p[1] } : { id: "news" };
    case "market":
      return { id: "market" };
    case "settings":
      return { id: "settings" };
    case "page": {
      const slug = p[1] ?? "";
      if (slug === "") return { id: "home" };
      const screen: Screen = { id: isWikiSlug(slug) ? "wiki" : "page", slug };
      if (p[2] !== undefined && p[2] !== "") screen.section = p[2];
      return screen;
    }
    case "hiscores":
      return { id: "hiscores" };
    case "vote":
      return { id: "vote" };
    case "friends":
      return { id: "friends" };
    default:
      return { id: "home" };
  }
}

export interface Target {
  type: string;
  value: string;
}

/** The route a navigation target leads to, or null when it has none. */
export function targetRoute(target: Target): string | null {
  switch (target.type) {
    case "screen":
      return kScreenRoutes[target.value] ?? "/home";
    case "page":
      return `/page/${encodeURIComponent(target.value)}`;
    case "product":
      return `/store/item/${encodeURIComponent(target.value)}`;
    default:
      return null;
  }
}

/** Where following a target goes: a route, a web address, or nothing. */
export type Follow = { route: string } | { open: string } | null;

export function followTarget(target: Target): Follow {
  const route = targetRoute(target);
  if (route !== null) return { route };
  if (target.type === "url" && target.value.startsWith("https://")) return { open: target.value };
  return null;
}

/** The route of a fragment ("#/store" or "/store"); empty means home. */
export function routeFromHash(hash: string): string {
  const route = hash.startsWith("#") ? hash.slice(1) : hash;
  return route === "" ? "/home" : route;
}

function countsAs(route: string): string {
  const p = routePieces(route);
  if (p[0] === "page" && p[1] !== undefined && isWikiSlug(p[1])) return "/page/wiki";
  return route;
}

/** Index of the current navigation entry, or -1. */
export function currentEntry(entries: readonly { target: Target }[], route: string): number {
  const here = countsAs(route);
  let best = -1;
  let bestLength = -1;
  entries.forEach((entry, index) => {
    const r = targetRoute(entry.target);
    if (r === null) return;
    if ((here === r || here.startsWith(`${r}/`)) && r.length > bestLength) {
      best = index;
      bestLength = r.length;
    }
  });
  return best;
}

/** Maps a "launcher://" link to what following it does. */
export function followLink(address: string): Follow {
  if (address.startsWith("https://") || address.startsWith("http://")) return { open: address };
  const kScheme = "launcher://";
  if (!address.startsWith(kScheme)) return null;
  const [a = "", b, c] = address.slice(kScheme.length).split("/");
  switch (a) {
    case "store":
      if (b === "category" && c) return { route: `/store/category/${c}` };
      if (b === "product" && c) return { route: `/store/item/${c}` };
      return { route: "/store" };
    case "tokens":
      return { route: "/store/tokens" };
    case "news":
      return { route: b ? `/news/${b}` : "/news" };
    case "page":
      return b ? { route: `/page/${b}` } : { route: "/home" };
    default:
      return { route: "/home" };
  }
}
