import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { writeProperties } from '../src/properties.js';

describe('properties writer', () => {
  const cases: { name: string; entries: Record<string, string>; body: string }[] = [
    { name: 'empty map gives the header alone', entries: {}, body: '' },
    { name: 'keys in ascending byte order', entries: { version: '1', sha256: 'ab', 'runtime.version': '17' }, body: 'runtime.version=17\nsha256=ab\nversion=1\n' },
    { name: 'byte order puts capitals first', entries: { b: '1', B: '2', a: '3' }, body: 'B=2\na=3\nb=1\n' },
    { name: 'separators and comment marks escaped', entries: { url: 'http://h:1/a=b#c!d' }, body: 'url=http\\://h\\:1/a\\=b\\#c\\!d\n' },
    { name: 'spaces: every one in a key, only the first in a value', entries: { 'a key': ' two words' }, body: 'a\\ key=\\ two words\n' },
    { name: 'line breaks and tabs', entries: { changelog: 'one\ntwo\r\tthree' }, body: 'changelog=one\\ntwo\\r\\tthree\n' },
    { name: 'backslash doubled', entries: { path: 'C:\\jdk\\' }, body: 'path=C\\:\\\\jdk\\\\\n' },
    { name: 'non-ASCII as upper-case \\u escapes', entries: { name: 'Café\f\u007f' }, body: 'name=Caf\\u00E9\\u000C\\u007F\n' },
  ];
  for (const c of cases) {
    it(c.name, () => assert.equal(writeProperties('Header', c.entries), `#Header\n${c.body}`));
  }
});
