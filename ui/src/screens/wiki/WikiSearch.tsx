// The search field of the top bar with its suggestions: pages by title, sections by
// heading or text, and the way to the full results. The index is fetched the first
// time the field is used.
import { useEffect, useMemo, useRef, useState } from "preact/hooks";
import { suggestions, type IndexEntry, type IndexSection } from "./search";
import { Highlighted, SmallThumb } from "./Highlighted";
import { useWikiIndex } from "./useWikiIndex";
import { useWikiNav, wikiRoute } from "./wikiNav";
import "./wikiSearch.css";

type Entry =
  | { kind: "page"; entry: IndexEntry }
  | { kind: "section"; entry: IndexEntry; section: IndexSection; snippet: string }
  | { kind: "all" };

export function WikiSearch() {
  const nav = useWikiNav();
  const index = useWikiIndex(nav.groups);
  const [query, setQuery] = useState("");
  const [open, setOpen] = useState(false);
  const [wanted, setWanted] = useState(false);
  const [selected, setSelected] = useState(-1);
  const box = useRef<HTMLDivElement>(null);
  const field = useRef<HTMLInputElement>(null);
  const typed = query.trim() !== "";
  const { want } = index;

  // Asked again once the main page has named the articles, when the field was used before that.
  useEffect(() => {
    if (wanted) want();
  }, [wanted, want]);

  useEffect(() => {
    if (!open) return;
    const press = (e: PointerEvent) => {
      if (!box.current?.contains(e.target as Node)) setOpen(false);
    };
    document.addEventListener("pointerdown", press);
    return () => document.removeEventListener("pointerdown", press);
  }, [open]);

  const entries = useMemo((): Entry[] => {
    if (!index.ready || !typed) return [];
    const found = suggestions(index.entries, query);
    return [
      ...found.pages.map((p): Entry => ({ kind: "page", entry: p.entry })),
      ...found.sections.map((s): Entry => ({ kind: "section", entry: s.entry, section: s.section, snippet: s.snippet })),
      { kind: "all" },
    ];
  }, [index.ready, index.entries, query, typed]);

  const close = () => {
    setQuery("");
    setOpen(false);
    setSelected(-1);
  };
  const choose = (entry: Entry | undefined) => {
    if (!typed) return;
    close();
    if (!entry || entry.kind === "all") nav.showResults(query);
    else nav.open(wikiRoute(entry.entry.slug, entry.kind === "section" ? entry.section.id : undefined));
  };
  const move = (by: number) => {
    if (entries.length === 0) return;
    setSelected((s) => (s < 0 && by < 0 ? entries.length - 1 : (s + by + entries.length) % entries.length));
  };

  const onKey = (e: KeyboardEvent) => {
    setWanted(true);
    if (e.key === "ArrowDown") {
      e.preventDefault();
      if (!open) setOpen(typed);
      else move(1);
    } else if (e.key === "ArrowUp") {
      e.preventDefault();
      if (open) move(-1);
    } else if (e.key === "Enter") {
      e.preventDefault();
      choose(open && selected >= 0 ? entries[selected] : undefined);
    } else if (e.key === "Escape") {
      setOpen(false);
      setSelected(-1);
      field.current?.blur();
    }
  };

  const showList = open && typed;
  return (
    <div class="wk-search" ref={box}>
      <input
        ref={field}
        class="wk-search-field"
        type="search"
        // A combobox, not a plain search box: it owns the suggestions list and says which one is picked.
        role="combobox"
        placeholder="Search the Vexmoor Wiki"
        aria-label="Search the wiki"
        aria-autocomplete="list"
        aria-expanded={showList}
        aria-controls="wk-suggestions"
        aria-activedescendant={showList && index.ready && selected >= 0 ? `wk-sugg-${selected}` : undefined}
        autocomplete="off"
        value={query}
        onFocus={() => {
          setWanted(true);
          setOpen(typed);
        }}
        onInput={(e) => {
          const value = e.currentTarget.value;
          setQuery(value);
          setOpen(value.trim() !== "");
          setSelected(-1);
        }}
        onKeyDown={onKey}
      />
      <button class="wk-search-go" title="Search" aria-label="Search" onClick={() => choose(undefined)}>
        <svg viewBox="0 0 16 16" width="16" height="16" aria-hidden="true">
          <circle cx="6.5" cy="6.5" r="4.5" fill="none" stroke="currentColor" stroke-width="2" />
          <path d="M10 10l4.5 4.5" stroke="currentColor" stroke-width="2" stroke-linecap="round" />
        </svg>
      </button>
      {showList && (
        <ul class="wk-suggestions" id="wk-suggestions" role="listbox" aria-label="Suggestions">
          {!index.ready ? (
            <li class="wk-sugg-wait">Searching...</li>
          ) : (
            entries.map((entry, i) => (
              <li
                key={i}
                id={`wk-sugg-${i}`}
                role="option"
                aria-selected={i === selected}
                class={`wk-sugg wk-sugg-${entry.kind}${i === selected ? " selected" : ""}`}
                onPointerEnter={() => setSelected(i)}
                onPointerDown={(e) => {
                  e.preventDefault();
                  choose(entry);
                }}
              >
                {entry.kind === "page" ? (
                  <>
                    <SmallThumb block={entry.entry.thumb} />
                    <span class="wk-sugg-title">
                      <Highlighted text={entry.entry.title} query={query} />
                    </span>
                  </>
                ) : entry.kind === "section" ? (
                  <span class="wk-sugg-section">
                    <span class="wk-sugg-title">
                      {entry.entry.title} § <Highlighted text={entry.section.heading} query={query} />
                    </span>
                    <span class="wk-sugg-snippet">
                      <Highlighted text={entry.snippet} query={query} />
                    </span>
                  </span>
                ) : (
                  <span class="wk-sugg-all">Search for pages containing {query.trim()}</span>
                )}
              </li>
            ))
          )}
        </ul>
      )}
    </div>
  );
}
