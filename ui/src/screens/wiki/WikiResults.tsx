// The full results of a search: every page that holds the query, with up to three
// of its matches.
import type { ComponentChildren } from "preact";
import { useEffect, useMemo } from "preact/hooks";
import { fullResults, resultsCount } from "./search";
import { Highlighted } from "./Highlighted";
import { useWikiIndex } from "./useWikiIndex";
import { useWikiNav, wikiRoute } from "./wikiNav";
import "./wikiSearch.css";

function WikiAnchor({ route, children }: { route: string; children: ComponentChildren }) {
  const nav = useWikiNav();
  return (
    <a
      class="wk-link"
      href={`#${route}`}
      onClick={(e) => {
        e.preventDefault();
        nav.open(route);
      }}
    >
      {children}
    </a>
  );
}

export function WikiResults({ query }: { query: string }) {
  const nav = useWikiNav();
  const index = useWikiIndex(nav.groups);
  const { want } = index;
  useEffect(() => want(), [want]);
  const results = useMemo(() => (index.ready ? fullResults(index.entries, query) : []), [index.ready, index.entries, query]);
  return (
    <article class="wk-article wk-results-page">
      <h1 class="wk-title">Search results</h1>
      <div class="wk-from">From the Vexmoor Wiki</div>
      {!index.ready ? (
        <p class="wk-note">Searching...</p>
      ) : (
        <>
          <p class="wk-results-count">{resultsCount(results.length, query)}</p>
          <ul class="wk-results">
            {results.map((r) => (
              <li key={r.entry.slug} class="wk-result">
                <div class="wk-result-head">
                  <WikiAnchor route={wikiRoute(r.entry.slug)}>
                    <Highlighted text={r.entry.title} query={query} />
                  </WikiAnchor>
                  <span class="wk-result-group"> · {r.entry.group}</span>
                </div>
                {r.matches.map((m, i) => (
                  <div key={i} class="wk-result-match">
                    {m.kind === "section" && (
                      <WikiAnchor route={wikiRoute(r.entry.slug, m.section.id)}>§ {m.section.heading}</WikiAnchor>
                    )}
                    <div class="wk-result-snippet">
                      <Highlighted text={m.snippet} query={query} />
                    </div>
                  </div>
                ))}
              </li>
            ))}
          </ul>
        </>
      )}
    </article>
  );
}
