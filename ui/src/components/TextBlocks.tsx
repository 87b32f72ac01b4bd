import { Fragment, type ComponentType } from "preact";

/** A text's parts: paragraphs of lines, or bullet lists, each line a run of inline nodes. */
export type TextBlock<N> = { kind: "lines"; lines: N[][] } | { kind: "bullets"; items: N[][] };

interface Props<N> {
  blocks: TextBlock<N>[];
  /** Draws one line's inline nodes. */
  Inlines: ComponentType<{ nodes: N[] }>;
  listClass?: string;
  paraClass?: string;
}

/** Paragraphs with their line breaks and bullet lists, whatever the inline nodes are. */
export function TextBlocks<N>({ blocks, Inlines, listClass, paraClass }: Props<N>) {
  return (
    <>
      {blocks.map((block, i) =>
        block.kind === "bullets" ? (
          <ul key={i} class={listClass}>
            {block.items.map((item, j) => (
              <li key={j}>
                <Inlines nodes={item} />
              </li>
            ))}
          </ul>
        ) : (
          <p key={i} class={paraClass}>
            {block.lines.map((line, j) => (
              <Fragment key={j}>
                {j > 0 && <br />}
                <Inlines nodes={line} />
              </Fragment>
            ))}
          </p>
        ),
      )}
    </>
  );
}
