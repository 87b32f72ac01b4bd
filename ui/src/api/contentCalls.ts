// The calls of the home, news and content pages, and the home record they make.
import type { ApiClient } from "./client";
import { ApiError, optional } from "./apiError";
import { answerCurrency, currentPack, type TokenPack } from "./packFormat";
import { productFromServer, type Product } from "./storeCatalogue";

type Json = Record<string, unknown>;

export interface NewsItem {
  /** The item's id; its timestamp when the server gave none. */
  key: string;
  title: string;
  body: string;
  timestamp: string;
  imageUrl: string | null;
  author: string | null;
}

export interface HomeEvent {
  label: string;
  title: string;
  subtitle: string;
  imageUrl: string | null;
  /** A launcher link ("launcher://news/12") or a web address; "" without one. */
  link: string;
  linkLabel: string;
}

export interface HomeSale {
  text: string;
  /** A date and time text, or milliseconds. */
  endsAt: string | number | null;
  link: string;
}

export interface FeaturedProduct {
  tag: string | null;
  product: Product;
}

export interface FeaturedPacks {
  /** Test packs left out, at most three. */
  packs: TokenPack[];
  payments: boolean;
}

export interface HomeRecord {
  event: HomeEvent | null;
  sale: HomeSale | null;
  featured: FeaturedProduct[];
  featuredPacks: FeaturedPacks | null;
  news: NewsItem[];
}

export const kEmptyHome: Readonly<HomeRecord> = Object.freeze({ event: null, sale: null, featured: [], featuredPacks: null, news: [] });

export interface ContentPage {
  slug: string;
  title: string;
  /** The page's rows as the server sent them; the block renderer reads them as it draws. */
  rows: unknown[];
  publishedAt: string | null;
}

const record = (v: unknown): Json | null => (v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Json) : null);
const text = (v: unknown): string => (typeof v === "string" ? v : "");
const textOrNull = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);
const idText = (v: unknown): string => (typeof v === "string" ? v : typeof v === "number" && Number.isFinite(v) ? String(v) : "");
const list = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);

export function newsItem(v: unknown): NewsItem | null {
  const r = record(v);
  if (!r) return null;
  const timestamp = text(r["timestamp"]);
  return {
    key: idText(r["id"]) || timestamp,
    title: text(r["title"]),
    body: text(r["body"]),
    timestamp,
    imageUrl: textOrNull(r["image_url"]),
    author: textOrNull(r["author"]),
  };
}

export function newsList(v: unknown): NewsItem[] {
  return list(v)
    .map(newsItem)
    .filter((n): n is NewsItem => n !== null);
}

function homeEvent(v: unknown): HomeEvent | null {
  const r = record(v);
  if (!r) return null;
  const newsId = idText(r["news_id"]);
  return {
    label: text(r["label"]),
    title: text(r["title"]),
    subtitle: text(r["subtitle"]),
    imageUrl: textOrNull(r["image_url"]),
    link: text(r["link"]) || (newsId ? `launcher://news/${newsId}` : ""),
    linkLabel: text(r["link_label"]),
  };
}

function homeSale(v: unknown): HomeSale | null {
  const r = record(v);
  const ends = r?.["ends_at"];
  const endsAt = typeof ends === "number" && Number.isFinite(ends) ? ends : textOrNull(ends);
  return r && { text: text(r["text"]), endsAt, link: text(r["link"]) };
}

const isTestPack = (pack: Json) => typeof pack["tag"] === "string" && pack["tag"].trim().toUpperCase() === "TEST";

function featuredPacks(answer: Json): FeaturedPacks | null {
  if (answer["featured_source"] !== "token_packs") return null;
  const given = record(answer["featured_packs"]);
  // Test packs are for staff: they never reach the home. With only those, the products show instead.
  const packs = list(given?.["packs"])
    .map(record)
    .filter((p): p is Json => p !== null && !isTestPack(p))
    .slice(0, 3);
  const currency = answerCurrency(given?.["currency"] ?? answer["currency"]);
  return packs.length > 0 ? { packs: packs.map((p) => currentPack(p, currency)), payments: given?.["payments"] === true } : null;
}

/** The home record of a "/launcher/v2/home" answer. */
export function homeFromAnswer(answer: Json): HomeRecord {
  return {
    event: homeEvent(answer["event"]),
    sale: homeSale(answer["sale"]),
    featured: list(answer["featured"])
      .map(record)
      .flatMap((f) => {
        const product = record(f?.["product"]);
        return f && product ? [{ tag: textOrNull(f["tag"]), product: productFromServer(product) }] : [];
      }),
    featuredPacks: featuredPacks(answer),
    news: newsList(answer["news"]),
  };
}

/** The home record of a server without one: its featured news item and its news. */
export function fallbackHome(news: NewsItem[], featured: unknown): HomeRecord {
  const item = record(featured);
  const id = item ? idText(item["id"]) : "";
  const title = item ? text(item["title"]) : "";
  return {
    event: item && {
      label: "News",
      title,
      subtitle: title,
      imageUrl: textOrNull(item["image_url"]),
      link: id ? `launcher://news/${id}` : "launcher://news",
      linkLabel: "Read more",
    },
    sale: null,
    featured: [],
    featuredPacks: null,
    news,
  };
}

/** GET "/launcher/v2/home": the home record, or null when the server has none. */
export async function home(api: ApiClient): Promise<HomeRecord | null> {
  const answer = await optional(() => api.req("GET", "/launcher/v2/home"), null);
  return answer && homeFromAnswer(answer);
}

export async function news(api: ApiClient): Promise<NewsItem[]> {
  return newsList((await api.req("GET", "/launcher/news"))["news"]);
}

/** The featured news-like item {id, title, image_url}, or null. */
export async function featuredItem(api: ApiClient): Promise<Json | null> {
  return record((await api.req("GET", "/launcher/featured"))["featured"]);
}

/** The home of a server without "/launcher/v2/home": news and featured item asked together, a failure of either counting as empty. */
export async function homeFromNews(api: ApiClient): Promise<HomeRecord> {
  const [items, featured] = await Promise.all([news(api).catch(() => []), featuredItem(api).catch(() => null)]);
  return fallbackHome(items, featured);
}

export function contentPageFrom(slug: string, answer: Json): ContentPage {
  const content = record(answer["content"]);
  return {
    slug: text(answer["slug"]) || slug,
    title: text(answer["title"]),
    rows: list(content?.["rows"]),
    publishedAt: textOrNull(answer["published_at"]),
  };
}

/** A content page by slug; null when the server has no such page (404). Other failures are raised. */
export async function contentPage(api: ApiClient, slug: string): Promise<ContentPage | null> {
  try {
    return contentPageFrom(slug, await api.req("GET", `/launcher/v2/pages/${encodeURIComponent(slug)}`));
  } catch (error) {
    if (error instanceof ApiError && error.status === 404) return null;
    throw error;
  }
}
