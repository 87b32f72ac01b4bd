// The wiki's search: an index of every page's title, introduction and sections as
// plain words, the suggestions under the search field with their scores, the full
// results, and the snippet shown around a match.
import type { ContentPage } from "../../api/contentCalls";
import { panelBlocks, type Block, type ImageBlock } from "../content/blocks";
import { articleLayout, groupOf, kMainSlug, sectionId, thumbnail, topBlocks, type WikiGroup } from "./structure";
import { plainWords } from "./wikiText";

export interface IndexSection {
  id: string;
  heading: string;
  text: string;
}

export interface IndexEntry {
  slug: string;
  title: string;
  group: string;
  thumb: ImageBlock | null;
  intro: string;
  sections: IndexSection[];
}

/** The words a block adds to its section: its text, label and alt. */
function blockWords(block: Block): string[] {
  const r = block as unknown as Record<string, unknown>;
  return ["text", "label", "alt"].flatMap((key) => (typeof r[key] === "string" && r[key] !== "" ? [r[key] as string] : []));
}

const joined = (parts: readonly string[]) => plainWords(parts.join("\n\n"));

/** The title of a page as the wiki lists it: "Main Page", else its own title, else the heading its body begins with. */
export function pageTitle(page: ContentPage, blocks: readonly Block[]): string {
  if (page.slug === kMainSlug) return "Main Page";
  return page.title || articleLayout(blocks).title || page.slug;
}

export function indexEntry(page: ContentPage, groups: readonly WikiGroup[]): IndexEntry {
  const blocks = topBlocks(page.rows);
  const layout = articleLayout(blocks);
  const intro = layout.lead.map((b) => b.text);
  if (layout.infobox) for (const b of panelBlocks(layout.infobox)) if (b.type === "text") intro.push(b.text);

  const sections: { id: string; heading: string; parts: string[] }[] = [];
  const add = (words: string[]) => (sections.length > 0 ? sections[sections.length - 1]!.parts : intro).push(...words);
  const walk = (list: readonly Block[]) => {
    for (const block of list) {
      if (block.type === "heading") sections.push({ id: sectionId(block.id), heading: block.text, parts: [] });
      else if (block.type === "panel") {
        if (block.title !== "") sections.push({ id: sectionId(block.id), heading: block.title, parts: [] });
        walk(panelBlocks(block));
      } else add(blockWords(block));
    }
  };
  walk(layout.body);

  return {
    slug: page.slug,
    title: pageTitle(page, blocks),
    group: page.slug === kMainSlug ? "Vexmoor Wiki" : (groupOf(groups, page.slug)?.title ?? "Vexmoor Wiki"),
    thumb: thumbnail(blocks),
    intro: joined(intro),
    sections: sections.map((s) => ({ id: s.id, heading: plainWords(s.heading), text: joined(s.parts) })),
  };
}

const kBefore = 40;
const kAfter = 60;

/** Up to 40 characters before the match and 60 after it, cut at spaces, "…" at each cut end. Without a match, from the text's start. */
export function snippet(text: string, query: string): string {
  const q = query.trim().toLowerCase();
  const found = q === "" ? -1 : text.toLowerCase().indexOf(q);
  const at = Math.max(0, found);
  const matchEnd = found < 0 ? 0 : at + q.length;
  let start = Math.max(0, at - kBefore);
  let end = Math.min(text.length, matchEnd + kAfter);
  if (start > 0) {
    const space = text.indexOf(" ", start);
    if (space >= 0 && space < at) start = space + 1;
  }
  if (end < text.length) {
    const space = text.lastIndexOf(" ", end);
    if (space >= matchEnd) end = space;
  }
  return `${start > 0 ? "…" : ""}${text.slice(start, end)}${end < text.length ? "…" : ""}`;
}

export interface PageSuggestion {
  entry: IndexEntry;
  score: number;
}

export interface SectionSuggestion {
  entry: IndexEntry;
  section: IndexSection;
  score: number;
  snippet: string;
}

export interface Suggestions {
  pages: PageSuggestion[];
  sections: SectionSuggestion[];
}

const kSuggested = 6;

const byScoreThenTitle = <T extends { score: number; entry: IndexEntry }>(a: T, b: T) => b.score - a.score || a.entry.title.localeCompare(b.entry.title, "en-GB");

export function suggestions(index: readonly IndexEntry[], query: string): Suggestions {
  const q = query.trim().toLowerCase();
  if (q === "") return { pages: [], sections: [] };
  const pages = index.flatMap((entry): PageSuggestion[] => {
    const title = entry.title.toLowerCase();
    if (!title.includes(q)) return [];
    return [{ entry, score: title === q ? 3 : title.startsWith(q) ? 2 : 1 }];
  });
  const sections = index.flatMap((entry) =>
    entry.sections.flatMap((section): SectionSuggestion[] => {
      const heading = section.heading.toLowerCase();
      const score = heading.includes(q) ? (heading.startsWith(q) ? 3 : 2) : section.text.toLowerCase().includes(q) ? 1 : 0;
      return score > 0 ? [{ entry, section, score, snippet: snippet(section.text, q) }] : [];
    }),
  );
  return { pages: pages.sort(byScoreThenTitle).slice(0, kSuggested), sections: sections.sort(byScoreThenTitle).slice(0, kSuggested) };
}

export type ResultMatch = { kind: "intro"; snippet: string } | { kind: "section"; section: IndexSection; snippet: string };

export interface SearchResult {
  entry: IndexEntry;
  matches: ResultMatch[];
}

const kShownMatches = 3;

/** The pages that hold the query anywhere: those matched by title first, then those with more matching parts. */
export function fullResults(index: readonly IndexEntry[], query: string): SearchResult[] {
  const q = query.trim().toLowerCase();
  if (q === "") return [];
  const has = (text: string) => text.toLowerCase().includes(q);
  const found = index.flatMap((entry) => {
    const matches: ResultMatch[] = [];
    if (has(entry.intro)) matches.push({ kind: "intro", snippet: snippet(entry.intro, q) });
    for (const section of entry.sections) {
      if (has(section.heading) || has(section.text)) matches.push({ kind: "section", section, snippet: snippet(section.text, q) });
    }
    const byTitle = has(entry.title);
    return byTitle || matches.length > 0 ? [{ entry, matches, byTitle }] : [];
  });
  found.sort((a, b) => Number(b.byTitle) - Number(a.byTitle) || b.matches.length - a.matches.length);
  return found.map(({ entry, matches }) => ({ entry, matches: matches.slice(0, kShownMatches) }));
}

/** "No page", "One page" or the count and " pages", then what they contain. */
export function resultsCount(count: number, query: string): string {
  const pages = count === 0 ? "No page" : count === 1 ? "One page" : `${count} pages`;
  return `${pages} containing “${query.trim()}”.`;
}

export interface Piece {
  text: string;
  hit: boolean;
}

/** A text cut where the query occurs, so every occurrence can be marked. */
export function highlight(text: string, query: string): Piece[] {
  const q = query.trim().toLowerCase();
  if (q === "") return [{ text, hit: false }];
  const lower = text.toLowerCase();
  const pieces: Piece[] = [];
  let at = 0;
  for (let found = lower.indexOf(q); found >= 0; found = lower.indexOf(q, at)) {
    if (found > at) pieces.push({ text: text.slice(at, found), hit: false });
    pieces.push({ text: text.slice(found, found + q.length), hit: true });
    at = found + q.length;
  }
  if (at < text.length) pieces.push({ text: text.slice(at), hit: false });
  return pieces;
}
