// Wiki text: the markup of content pages read the encyclopedia's way. Paragraphs are
// split at blank lines; inside one, runs of "-" or "*" lines are bullet lists and the
// other lines keep their breaks. Single asterisks are italic rather than yellow, and a
// game command such as ::vote is set as code.
import { isWikiSlug } from "../../shell/routes";
import { parseInline, type Inline, type LinkAction } from "../content/formattedText";
import type { TextBlock } from "../../components/TextBlocks";

export type WikiInline =
  | { kind: "text"; text: string }
  | { kind: "code"; text: string }
  | { kind: "bold"; children: WikiInline[] }
  | { kind: "italic"; children: WikiInline[] }
  | { kind: "link"; label: string; action: Exclude<LinkAction, null> };

export type WikiBlock = TextBlock<WikiInline>;

const kBullet = /^[-*]\s+/;
const kCommand = /::[a-z][a-z0-9_]*/g;

function withCommands(text: string): WikiInline[] {
  const out: WikiInline[] = [];
  let at = 0;
  for (const m of text.matchAll(kCommand)) {
    if (m.index > at) out.push({ kind: "text", text: text.slice(at, m.index) });
    out.push({ kind: "code", text: m[0] });
    at = m.index + m[0].length;
  }
  if (at < text.length) out.push({ kind: "text", text: text.slice(at) });
  return out;
}

function wikiInline(nodes: Inline[]): WikiInline[] {
  return nodes.flatMap((node): WikiInline[] => {
    switch (node.kind) {
      case "text":
        return withCommands(node.text);
      case "bold":
        return [{ kind: "bold", children: wikiInline(node.children) }];
      case "yellow":
        return [{ kind: "italic", children: wikiInline(node.children) }];
      case "link":
        return [node];
    }
  });
}

export const parseWikiLine = (line: string): WikiInline[] => wikiInline(parseInline(line));

/** A paragraph's lines: each run of bullet lines becomes a list, the lines between them a paragraph. */
function paragraphParts(lines: readonly string[]): WikiBlock[] {
  const parts: WikiBlock[] = [];
  for (const line of lines) {
    const bullet = kBullet.test(line);
    const last = parts[parts.length - 1];
    const inline = parseWikiLine(bullet ? line.replace(kBullet, "") : line);
    if (bullet && last?.kind === "bullets") last.items.push(inline);
    else if (!bullet && last?.kind === "lines") last.lines.push(inline);
    else parts.push(bullet ? { kind: "bullets", items: [inline] } : { kind: "lines", lines: [inline] });
  }
  return parts;
}

export function parseWikiText(text: string): WikiBlock[] {
  const normal = text.replace(/\r\n?/g, "\n").trim();
  if (normal === "") return [];
  return normal.split(/\n[ \t]*\n\s*/).flatMap((para) => paragraphParts(para.split("\n")));
}

/** How a link shows: a web address with "↗", another launcher screen with " ›", a wiki page plainly. */
export type LinkKind = "web" | "wiki" | "launcher";

export function linkKind(action: Exclude<LinkAction, null>): LinkKind {
  if ("open" in action) return "web";
  return action.target.type === "page" && isWikiSlug(action.target.value) ? "wiki" : "launcher";
}

/** A text as plain words, for the search: links become their labels, asterisks and list markers go, white space runs shrink to one space. */
export function plainWords(text: string): string {
  return text
    .replace(/\[([^\]\n]*)\]\(([^)\n]*)\)/g, "$1")
    .replace(/^[ \t]*[-*][ \t]+/gm, "")
    .replace(/\*/g, "")
    .replace(/\s+/g, " ")
    .trim();
}
