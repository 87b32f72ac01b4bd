// How the wiki reads its structure out of the blocks of its pages: the groups of the
// main page, an article's infobox, navigation boxes, title, lead and sections. The
// wiki has no call of its own, so everything here comes from ordinary content blocks.
import { isWikiSlug, type Target } from "../../shell/routes";
import { panelBlocks, readBlock, type Block, type ButtonBlock, type ImageBlock, type PanelBlock, type TextBlock } from "../content/blocks";
import { asRecord } from "../content/fields";

export const kMainSlug = "wiki";

export interface WikiItem {
  slug: string;
  label: string;
}

export interface WikiGroup {
  title: string;
  items: WikiItem[];
}

export interface WikiSection {
  /** The element id: "wk-" and the block's cleaned id. */
  id: string;
  heading: string;
}

const isBlock = (b: Block | null): b is Block => b !== null;

/** The blocks of every row and column of a page, top to bottom and left to right. */
export function topBlocks(rows: readonly unknown[]): Block[] {
  return rows.flatMap((row) => {
    const columns = asRecord(row)?.["columns"];
    return (Array.isArray(columns) ? columns : []).flatMap((column) => {
      const blocks = asRecord(column)?.["blocks"];
      return (Array.isArray(blocks) ? blocks : []).map(readBlock).filter(isBlock);
    });
  });
}

/** "wk-" and the block id without anything but letters, digits, "_" and "-", so it stays a plain route piece. */
export function sectionId(blockId: string): string {
  return `wk-${blockId.replace(/[^A-Za-z0-9_-]/g, "")}`;
}

/** A panel of buttons (pictures allowed beside them), at least one. */
export function isNavBox(panel: PanelBlock): boolean {
  const inner = panel.blocks.map(readBlock).filter(isBlock);
  const others = inner.filter((b) => b.type !== "image");
  return others.length > 0 && others.every((b) => b.type === "button");
}

export function panelButtons(panel: PanelBlock): ButtonBlock[] {
  return panelBlocks(panel).filter((b): b is ButtonBlock => b.type === "button");
}

/** The wiki page a target opens, or null for any other target. */
export function wikiTarget(target: Target | null): string | null {
  return target?.type === "page" && isWikiSlug(target.value) ? target.value : null;
}

/** The main page's navigation boxes as groups of the articles they list; a box that lists none gives no group. */
export function wikiGroups(mainRows: readonly unknown[]): WikiGroup[] {
  return topBlocks(mainRows).flatMap((block) => {
    if (block.type !== "panel" || !isNavBox(block)) return [];
    const items = panelButtons(block).flatMap((button) => {
      const slug = wikiTarget(button.target);
      return slug !== null && slug !== kMainSlug ? [{ slug, label: button.label }] : [];
    });
    return items.length > 0 ? [{ title: block.title || "Pages", items }] : [];
  });
}

/** The first group that lists a page. */
export function groupOf(groups: readonly WikiGroup[], slug: string): WikiGroup | null {
  return groups.find((g) => g.items.some((item) => item.slug === slug)) ?? null;
}

export const articleCount = (groups: readonly WikiGroup[]) => groups.reduce((n, g) => n + g.items.length, 0);

/** Every article of the groups, each once, in the order they are listed. */
export function groupSlugs(groups: readonly WikiGroup[]): string[] {
  return [...new Set(groups.flatMap((g) => g.items.map((item) => item.slug)))];
}

/** A page at random among the listed ones other than the current; null when there is none. */
export function randomPage(groups: readonly WikiGroup[], current: string, random: () => number = Math.random): string | null {
  const others = groups.flatMap((g) => g.items.map((item) => item.slug)).filter((slug) => slug !== current);
  if (others.length === 0) return null;
  return others[Math.min(others.length - 1, Math.floor(random() * others.length))]!;
}

const kInfoboxTitles = new Set(["in short", "at a glance", "infobox"]);

export const isInfobox = (block: Block): block is PanelBlock => block.type === "panel" && kInfoboxTitles.has(block.title.trim().toLowerCase());

export interface ArticleLayout {
  infobox: PanelBlock | null;
  navBoxes: PanelBlock[];
  /** The text of the heading the body begins with; null when it begins otherwise. */
  title: string | null;
  lead: TextBlock[];
  body: Block[];
  sections: WikiSection[];
}

/** Every heading of the body and every titled panel, with the headings inside panels, in order. */
export function sectionsOf(body: readonly Block[]): WikiSection[] {
  return body.flatMap((block): WikiSection[] => {
    if (block.type === "heading") return [{ id: sectionId(block.id), heading: block.text }];
    if (block.type !== "panel") return [];
    const own = block.title !== "" ? [{ id: sectionId(block.id), heading: block.title }] : [];
    return [...own, ...sectionsOf(panelBlocks(block).filter((b) => b.type === "heading"))];
  });
}

/** An article's parts from its top-level blocks. */
export function articleLayout(blocks: readonly Block[]): ArticleLayout {
  const infobox = blocks.find(isInfobox) ?? null;
  const navBoxes = blocks.filter((b): b is PanelBlock => b !== infobox && b.type === "panel" && isNavBox(b));
  let body = blocks.filter((b) => b !== infobox && !navBoxes.includes(b as PanelBlock));
  let title: string | null = null;
  const lead: TextBlock[] = [];
  const first = body[0];
  if (first?.type === "heading") {
    title = first.text;
    let i = 1;
    for (; i < body.length; i++) {
      const b = body[i]!;
      if (b.type !== "text" || b.color !== "muted") break;
      lead.push(b);
    }
    body = body.slice(i);
  }
  return { infobox, navBoxes, title, lead, body, sections: sectionsOf(body) };
}

/** Articles with at least this many sections show a table of contents. */
export const kContentsFrom = 3;

export const showsContents = (sections: readonly WikiSection[]) => sections.length >= kContentsFrom;

/** The first picture of a list of blocks. */
export const firstPicture = (blocks: readonly Block[]): ImageBlock | null => blocks.find((b): b is ImageBlock => b.type === "image") ?? null;

/** A page's thumbnail: the infobox's first picture, else the first among the top-level blocks and their direct children. */
export function thumbnail(blocks: readonly Block[]): ImageBlock | null {
  const infobox = blocks.find(isInfobox);
  const own = infobox ? firstPicture(panelBlocks(infobox)) : null;
  if (own) return own;
  for (const b of blocks) {
    if (b.type === "image") return b;
    if (b.type === "panel") {
      const inner = firstPicture(panelBlocks(b));
      if (inner) return inner;
    }
  }
  return null;
}

export type BodyPart = { kind: "block"; block: Block } | { kind: "links"; buttons: ButtonBlock[] };

/** Blocks as an article draws them: buttons that are not green, side by side, become one list of links. */
export function bodyParts(blocks: readonly Block[]): BodyPart[] {
  const parts: BodyPart[] = [];
  for (const block of blocks) {
    const last = parts[parts.length - 1];
    if (block.type === "button" && block.style !== "green") {
      if (last?.kind === "links") last.buttons.push(block);
      else parts.push({ kind: "links", buttons: [block] });
    } else parts.push({ kind: "block", block });
  }
  return parts;
}
