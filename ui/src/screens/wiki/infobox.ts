// The rows of an infobox: one per line of its text blocks. A short label, a colon, a
// space and a value make a two-cell row; any other line spans the box.
import { panelBlocks, type Block, type PanelBlock } from "../content/blocks";

export type InfoRow = { label: string; value: string } | { full: string };

const kListMarker = /^\s*[-*]\s+/;
const kLabelled = /^([^:]{2,24}): (.+)$/;

/** One line as a row: "Members: 5" is a label and a value; a longer label keeps the line whole. */
export function infoRow(line: string): InfoRow {
  const m = kLabelled.exec(line);
  return m ? { label: m[1]!, value: m[2]! } : { full: line };
}

export function infoRows(texts: readonly string[]): InfoRow[] {
  return texts.flatMap((text) =>
    text
      .replace(/\r\n?/g, "\n")
      .split("\n")
      .map((line) => line.replace(kListMarker, "").trim())
      .filter((line) => line !== "")
      .map(infoRow),
  );
}

export interface InfoboxParts {
  /** The panel's title as the box's sub-header. */
  caption: string;
  rows: InfoRow[];
  /** The picture at the top of the box, when it has one. */
  picture: Block | null;
  /** Its other blocks, drawn under the rows. */
  others: Block[];
}

export function infoboxParts(panel: PanelBlock): InfoboxParts {
  const blocks = panelBlocks(panel);
  const picture = blocks.find((b) => b.type === "image") ?? null;
  return {
    caption: panel.title.trim() || "In short",
    rows: infoRows(blocks.flatMap((b) => (b.type === "text" ? [b.text] : []))),
    picture,
    others: blocks.filter((b) => b !== picture && b.type !== "text"),
  };
}
