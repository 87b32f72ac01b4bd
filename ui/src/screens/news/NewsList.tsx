import type { NewsItem } from "../../api/contentCalls";
import { usePage } from "../../shell/usePage";
import { shortDate } from "../content/time";
import { newsRoute } from "./news";
import "./news.css";

/** News titles with their dates; a click opens the item on the news screen. */
export function NewsList({ items, chosen = null }: { items: readonly NewsItem[]; chosen?: string | null }) {
  const page = usePage();
  return (
    <ul class="news-list">
      {items.map((item) => (
        <li key={item.key}>
          <button class={`news-row${item.key === chosen ? " chosen" : ""}`} onClick={() => page.go(newsRoute(item))}>
            <span class={`news-row-title ${item.key === chosen ? "yellow" : "white"}`}>{item.title}</span>
            <span class="news-row-date yellow">{shortDate(item.timestamp)}</span>
          </button>
        </li>
      ))}
    </ul>
  );
}
