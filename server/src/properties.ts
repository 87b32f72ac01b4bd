// Writes key=value files the launcher reads: header comment, keys in ascending byte order,
// plain ASCII with everything else escaped.
function escape(text: string, isKey: boolean): string {
  let out = '';
  let first = true;
  for (const ch of text) {
    const cp = ch.codePointAt(0)!;
    if (ch === '\t') out += '\\t';
    else if (ch === '\n') out += '\\n';
    else if (ch === '\r') out += '\\r';
    else if ('!#:='.includes(ch)) out += '\\' + ch;
    else if (ch === '\\') out += '\\\\';
    else if (ch === ' ') out += isKey || first ? '\\ ' : ' ';
    else if (cp >= 0x20 && cp <= 0x7e) out += ch;
    else if (cp > 0xffff) {
      // Written as a surrogate pair, one escape per half.
      const hi = 0xd800 + ((cp - 0x10000) >> 10);
      const lo = 0xdc00 + ((cp - 0x10000) & 0x3ff);
      out += `\\u${hi.toString(16).toUpperCase()}\\u${lo.toString(16).toUpperCase()}`;
    } else out += '\\u' + cp.toString(16).toUpperCase().padStart(4, '0');
    first = false;
  }
  return out;
}

export function writeProperties(header: string, entries: Record<string, string>): string {
  const keys = Object.keys(entries).sort((a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)));
  let out = `#${header}\n`;
  for (const key of keys) out += `${escape(key, true)}=${escape(entries[key], false)}\n`;
  return out;
}
