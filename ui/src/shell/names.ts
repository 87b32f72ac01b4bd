/** A server name without the game's colour and other markup tags. */
export function nameAsShown(raw: string | null | undefined): string {
  if (!raw) return "";
  return raw
    .replace(/<col=[\s\S]*?<\/col>/gi, "")
    .replace(/<[^>]*>/g, "")
    .replace(/\u00a0/g, " ")
    .trim();
}
