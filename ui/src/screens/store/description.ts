// A product's description as plain lines: the server's light markup taken out.

/**
 * Drops double and single asterisks, reduces "[label](address)" to its label and turns
 * list markers at the start of a line ("- ", "* ") into "- ". Line breaks stay.
 */
export function plainDescription(text: string): string {
  return text
    .replace(/\r\n?/g, "\n")
    .split("\n")
    .map((line) =>
      line
        .replace(/^(\s*)[-*]\s+/, "$1- ")
        .replace(/\[([^\]]*)\]\([^)\s]*\)/g, "$1")
        // Every asterisk left is emphasis: a list marker was turned into "- " above.
        .replace(/\*/g, ""),
    )
    .join("\n");
}
