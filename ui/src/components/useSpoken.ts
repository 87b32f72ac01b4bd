import { useRef } from "preact/hooks";

/** A line's words with its numbers left out: two lines of one shape differ only in a count. */
export function lineShape(text: string): string {
  return text.replace(/\d+/g, "#");
}

/**
 * What a live region says for a line that may count down: the line as it was when its
 * words last changed, so that a screen reader hears "Retrying in 4 s..." once, not every second.
 */
export function useSpoken(text: string): string {
  const said = useRef({ shape: lineShape(text), text });
  const shape = lineShape(text);
  if (shape !== said.current.shape) said.current = { shape, text };
  return said.current.text;
}
