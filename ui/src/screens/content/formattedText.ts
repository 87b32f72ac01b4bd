// The small markup of a content page's texts, read into a tree the page draws
// with its own elements (never as HTML): paragraphs, bullet lists, **bold**,
// *yellow* and [label](link).
import type { Target } from "../../shell/routes";
import type { TextBlock } from "../../components/TextBlocks";

/** What a link does: open a web address, go to a target of the page, or nothing (only its label shows). */
export type LinkAction = { open: string } | { target: Target } | null;

export type Inline =
  | { kind: "text"; text: string }
  | { kind: "bold"; children: Inline[] }
  | { kind: "yellow"; children: Inline[] }
  | { kind: "link"; label: string; action: Exclude<LinkAction, null> };

export type Paragraph = TextBlock<Inline>;

// Only https addresses, and none with a character that could end or bend the address.
const kWebLink = /^https:\/\/[^\s"'`<>\\\u0000-\u001f\u007f]+$/;
const kPageLink = /^(screen|page|product):([a-z0-9_-]{1,60})$/;

export function linkAction(link: string): LinkAction {
  if (kWebLink.test(link)) return { open: link };
  const m = kPageLink.exec(link);
  return m ? { target: { type: m[1]!, value: m[2]! } } : null;
}

type Token = { kind: "text"; text: string } | { kind: "mark"; mark: "**" | "*" } | { kind: "link"; label: string; link: string };

const kLinkAt = /\[([^\]\n]*)\]\(([^)\n]*)\)/y;

function tokens(line: string): Token[] {
  const out: Token[] = [];
  let plain = "";
  const flush = () => {
    if (plain !== "") out.push({ kind: "text", text: plain });
    plain = "";
  };
  let i = 0;
  while (i < line.length) {
    const c = line[i]!;
    if (c === "[") {
      kLinkAt.lastIndex = i;
      const m = kLinkAt.exec(line);
      if (m) {
        flush();
        out.push({ kind: "link", label: m[1]!, link: m[2]! });
        i += m[0].length;
        continue;
      }
    }
    if (c === "*") {
      flush();
      const double = line[i + 1] === "*";
      out.push({ kind: "mark", mark: double ? "**" : "*" });
      i += double ? 2 : 1;
      continue;
    }
    plain += c;
    i += 1;
  }
  flush();
  return out;
}

interface Open {
  mark: "**" | "*";
  children: Inline[];
}

function pushText(into: Inline[], text: string) {
  const last = into[into.length - 1];
  if (last?.kind === "text") last.text += text;
  else into.push({ kind: "text", text });
}

function append(into: Inline[], node: Inline) {
  if (node.kind === "text") pushText(into, node.text);
  else into.push(node);
}

/**
 * One line's inline marks. A mark closes the nearest open mark of its kind
 * (marks opened inside it and left open count as plain text); a mark that is
 * never closed is plain text.
 */
export function parseInline(line: string): Inline[] {
  const root: Inline[] = [];
  const stack: Open[] = [];
  const here = () => (stack.length > 0 ? stack[stack.length - 1]!.children : root);
  // Folds an open mark back into its parent as plain text and its contents.
  const unwind = () => {
    const open = stack.pop()!;
    const parent = here();
    pushText(parent, open.mark);
    for (const child of open.children) append(parent, child);
  };

  for (const t of tokens(line)) {
    if (t.kind === "text") pushText(here(), t.text);
    else if (t.kind === "link") {
      const action = linkAction(t.link);
      if (action) here().push({ kind: "link", label: t.label, action });
      else pushText(here(), t.label);
    } else {
      const at = stack.map((o) => o.mark).lastIndexOf(t.mark);
      if (at < 0) {
        stack.push({ mark: t.mark, children: [] });
        continue;
      }
      while (stack.length - 1 > at) unwind();
      const open = stack.pop()!;
      here().push({ kind: t.mark === "**" ? "bold" : "yellow", children: open.children });
    }
  }
  while (stack.length > 0) unwind();
  return root;
}

const kBullet = /^[-*]\s+/;

/** Line ends made "\n"; paragraphs split at two or more of them; bullet lists where every line has a marker. */
export function parseFormatted(text: string): Paragraph[] {
  const normal = text.replace(/\r\n?/g, "\n").replace(/^\n+|\n+$/g, "");
  if (normal === "") return [];
  return normal.split(/\n{2,}/).map((para) => {
    const lines = para.split("\n");
    if (lines.every((l) => kBullet.test(l))) return { kind: "bullets", items: lines.map((l) => parseInline(l.replace(kBullet, ""))) };
    return { kind: "lines", lines: lines.map(parseInline) };
  });
}
