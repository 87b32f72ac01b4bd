import { WikiSearch } from "./WikiSearch";
import { kMainSlug } from "./structure";
import { useWikiNav, wikiRoute } from "./wikiNav";

export type WikiTab = "Search results" | "Main Page" | "Article";

/** "Pages" (narrow frames only), the tabs and the search. */
export function WikiTopBar({ tab, onPages }: { tab: WikiTab; onPages: () => void }) {
  const nav = useWikiNav();
  return (
    <div class="wk-topbar">
      <button class="wk-pages" title="All wiki pages" onClick={onPages}>
        <svg viewBox="0 0 16 16" width="16" height="16" aria-hidden="true">
          <path d="M2 3h12M2 8h12M2 13h12" stroke="currentColor" stroke-width="2" />
        </svg>
        Pages
      </button>
      <div class="wk-tabs" role="tablist">
        <span class="wk-tab current" role="tab" aria-selected="true">
          {tab}
        </span>
        {tab !== "Main Page" && (
          <a
            class="wk-tab other"
            role="tab"
            aria-selected="false"
            href={`#${wikiRoute(kMainSlug)}`}
            onClick={(e) => {
              e.preventDefault();
              nav.open(wikiRoute(kMainSlug));
            }}
          >
            Main Page
          </a>
        )}
      </div>
      <WikiSearch />
    </div>
  );
}
