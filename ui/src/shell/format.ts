const kGrouping = new Intl.NumberFormat("en-GB");

/** Numbers grouped the British way: 12,450. */
export function groupNumber(n: number): string {
  return kGrouping.format(n);
}
