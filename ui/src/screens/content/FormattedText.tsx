import type { JSX } from "preact";
import { TextBlocks } from "../../components/TextBlocks";
import { targetRoute } from "../../shell/routes";
import { usePage } from "../../shell/usePage";
import { parseFormatted, type Inline } from "./formattedText";

function InlineNodes({ nodes }: { nodes: Inline[] }) {
  const page = usePage();
  return (
    <>
      {nodes.map((node, i) => {
        switch (node.kind) {
          case "text":
            return node.text;
          case "bold":
            return (
              <strong key={i} class="bold">
                <InlineNodes nodes={node.children} />
              </strong>
            );
          case "yellow":
            return (
              <span key={i} class="yellow">
                <InlineNodes nodes={node.children} />
              </span>
            );
          case "link": {
            const { action } = node;
            const href = "open" in action ? action.open : `#${targetRoute(action.target) ?? "/home"}`;
            const follow = (e: JSX.TargetedMouseEvent<HTMLAnchorElement>) => {
              e.preventDefault();
              if ("open" in action) page.openWeb(action.open);
              else page.follow(action.target);
            };
            return (
              <a key={i} class="fmt-link" href={href} onClick={follow}>
                {node.label}
              </a>
            );
          }
        }
      })}
    </>
  );
}

/** A server text with its paragraphs, bullet lists, bold, yellow and links, drawn as the page's own elements. */
export function FormattedText({ text, class: className = "" }: { text: string; class?: string }) {
  return (
    <div class={`fmt ${className}`.trim()}>
      <TextBlocks blocks={parseFormatted(text)} Inlines={InlineNodes} listClass="fmt-list" paraClass="fmt-para" />
    </div>
  );
}
