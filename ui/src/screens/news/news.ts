// Which news item the news screen shows, and how news dates read.
import type { NewsItem } from "../../api/contentCalls";
import { dayMonthYear, parseMoment } from "../content/time";

/** The item whose id (or, without one, timestamp) is the route's; else the first; null without news. */
export function chosenNews(news: readonly NewsItem[], id: string | undefined): NewsItem | null {
  return (id !== undefined ? news.find((n) => n.key === id) : undefined) ?? news[0] ?? null;
}

export function newsRoute(item: NewsItem): string {
  return `/news/${encodeURIComponent(item.key)}`;
}

/** "14 December 2026 · Maren", the author only when there is one; an unreadable date as it was written. */
export function articleByline(item: NewsItem, timeZone?: string): string {
  const ms = parseMoment(item.timestamp);
  const date = ms === null ? item.timestamp : dayMonthYear(ms, timeZone);
  return item.author ? `${date} · ${item.author}` : date;
}
