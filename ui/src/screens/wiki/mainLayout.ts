// The main page's parts: the welcome header from its first heading and the muted
// texts after it, then its rows without those blocks.
import { readBlock, type Block, type TextBlock } from "../content/blocks";
import { readRows } from "../content/rows";

export interface MainRow {
  id: string;
  columns: { share: number; blocks: Block[] }[];
}

export interface MainLayout {
  welcome: string;
  intro: TextBlock[];
  rows: MainRow[];
}

/** A heading that begins with the word "welcome" stays as it is; anything else is welcomed to. */
export function welcomeText(heading: string | null, pageTitle: string): string {
  if (heading !== null && /^welcome\b/i.test(heading.trim())) return heading;
  return `Welcome to the ${heading || pageTitle}!`;
}

export function mainLayout(rows: readonly unknown[], pageTitle: string): MainLayout {
  const read = readRows([...rows]).map((row) => ({
    id: row.id,
    columns: row.columns.map((c) => ({ share: c.share, blocks: c.blocks.map(readBlock).filter((b): b is Block => b !== null) })),
  }));
  const all = read.flatMap((r) => r.columns.flatMap((c) => c.blocks));
  const first = all[0];
  const heading = first?.type === "heading" ? first : null;
  const header = new Set<Block>();
  const intro: TextBlock[] = [];
  if (heading) {
    header.add(heading);
    for (const b of all.slice(1)) {
      if (b.type !== "text" || b.color !== "muted") break;
      intro.push(b);
      header.add(b);
    }
  }
  const shown = read
    .map((r) => ({ id: r.id, columns: r.columns.map((c) => ({ share: c.share, blocks: c.blocks.filter((b) => !header.has(b)) })) }))
    .filter((r) => r.columns.some((c) => c.blocks.length > 0));
  return { welcome: welcomeText(heading?.text ?? null, pageTitle), intro, rows: shown };
}
