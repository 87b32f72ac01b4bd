import type { JSX } from "preact";
import { TextBlocks } from "../../components/TextBlocks";
import { targetRoute } from "../../shell/routes";
import { usePage } from "../../shell/usePage";
import { linkKind, parseWikiLine, parseWikiText, type WikiInline } from "./wikiText";

type LinkNode = Extract<WikiInline, { kind: "link" }>;

function WikiLink({ node }: { node: LinkNode }) {
  const page = usePage();
  const { action } = node;
  const kind = linkKind(action);
  const follow = (e: JSX.TargetedMouseEvent<HTMLAnchorElement>) => {
    e.preventDefault();
    if ("open" in action) page.openWeb(action.open);
    else page.follow(action.target);
  };
  if ("open" in action) {
    return (
      <a class="wk-link wk-link-web" href={action.open} title={action.open} onClick={follow}>
        {node.label}↗
      </a>
    );
  }
  return (
    <a class={`wk-link wk-link-${kind}`} href={`#${targetRoute(action.target) ?? "/home"}`} onClick={follow}>
      {node.label}
      {kind === "launcher" && " ›"}
    </a>
  );
}

export function WikiInlines({ nodes }: { nodes: WikiInline[] }) {
  return (
    <>
      {nodes.map((node, i) => {
        switch (node.kind) {
          case "text":
            return node.text;
          case "code":
            return (
              <code key={i} class="wk-code">
                {node.text}
              </code>
            );
          case "bold":
            return (
              <b key={i}>
                <WikiInlines nodes={node.children} />
              </b>
            );
          case "italic":
            return (
              <i key={i}>
                <WikiInlines nodes={node.children} />
              </i>
            );
          case "link":
            return <WikiLink key={i} node={node} />;
        }
      })}
    </>
  );
}

/** One line of wiki text without paragraphs: an infobox cell, a caption. */
export function WikiLine({ text }: { text: string }) {
  return <WikiInlines nodes={parseWikiLine(text)} />;
}

/** Wiki text with its paragraphs and bullet lists, drawn as the page's own elements. */
export function WikiText({ text, class: className = "" }: { text: string; class?: string }) {
  return (
    <div class={`wk-text ${className}`.trim()}>
      <TextBlocks blocks={parseWikiText(text)} Inlines={WikiInlines} />
    </div>
  );
}
