const kGrouping = new Intl.NumberFormat("en-GB");

/** Numbers grouped the British way: 12,450. */
export function groupNumber(n: number): string {
  return kGrouping.format(n);
}

/** A failure sentence as the page shows it: first letter in upper case. */
export function upperFirst(text: string): string {
  return text === "" ? text : text[0]!.toUpperCase() + text.slice(1);
}

/** A failure as one sentence: first letter in upper case, a full stop unless it ends in one. */
export function asSentence(text: string): string {
  const upper = upperFirst(text.trim());
  return upper === "" || /[.!?]$/.test(upper) ? upper : `${upper}.`;
}

/** The sentence of anything thrown: an error's message, else its text. */
export function failureText(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}
