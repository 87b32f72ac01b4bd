/** Reads a key=value text as served at "/feed/version.properties". */
export function parseProperties(text: string): Map<string, string> {
  const result = new Map<string, string>();
  for (const raw of text.split(/\r?\n/)) {
    const line = raw.trim();
    if (line === "" || line.startsWith("#") || line.startsWith("!")) continue;
    const at = line.search(/[=:]/);
    if (at < 0) continue;
    result.set(line.slice(0, at).trim(), line.slice(at + 1).trim());
  }
  return result;
}
