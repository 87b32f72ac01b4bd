import { useCallback, useMemo } from "preact/hooks";
import { buildWikiIndex } from "../../actions/wiki";
import { usePage, usePageState } from "../../shell/usePage";
import { indexEntry, type IndexEntry } from "./search";
import { groupSlugs, kMainSlug, type WikiGroup } from "./structure";

export interface WikiIndex {
  ready: boolean;
  entries: IndexEntry[];
  /** Builds the index the first time it is wanted, once the wiki has a page besides the main page. */
  want(): void;
}

export function useWikiIndex(groups: readonly WikiGroup[]): WikiIndex {
  const page = usePage();
  const { pages, wiki } = usePageState();
  const slugs = useMemo(() => [kMainSlug, ...groupSlugs(groups)], [groups]);
  const ready = wiki.index === "ready";
  const entries = useMemo(
    () =>
      ready
        ? slugs.flatMap((slug) => {
            const load = pages[slug];
            return load && "page" in load ? [indexEntry(load.page, groups)] : [];
          })
        : [],
    [ready, slugs, pages, groups],
  );
  const want = useCallback(() => {
    if (slugs.length > 1) void buildWikiIndex(page, slugs);
  }, [page, slugs]);
  return { ready, entries, want };
}
