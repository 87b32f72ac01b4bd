/** Waits until `check` holds, looking again every few milliseconds; fails after `limitMs`. */
export async function until(check: () => boolean, what = "the condition", limitMs = 4000): Promise<void> {
  const end = Date.now() + limitMs;
  while (!check()) {
    if (Date.now() > end) throw new Error(`Timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
}
