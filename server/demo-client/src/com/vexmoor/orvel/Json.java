package com.vexmoor.orvel;

/** Reads one top-level member of a flat JSON object, and writes a string: enough for the bridge and the world. */
final class Json {
    private Json() {}

    /** `s` as a JSON string, quotes included. */
    static String quote(String s) {
        StringBuilder out = new StringBuilder("\"");
        for (char c : s.toCharArray()) {
            if (c == '"' || c == '\\') out.append('\\').append(c);
            else if (c < 0x20) out.append(String.format("\\u%04x", (int) c));
            else out.append(c);
        }
        return out.append('"').toString();
    }

    /** The member's value: a string unescaped, a number or literal as written, else null. */
    static String field(String json, String name) {
        int i = skip(json, 0);
        if (i >= json.length() || json.charAt(i) != '{') return null;
        i++;
        while (true) {
            i = skip(json, i);
            if (i >= json.length() || json.charAt(i) == '}') return null;
            if (json.charAt(i) == ',') { i++; continue; }
            StringBuilder key = new StringBuilder();
            i = readString(json, i, key);
            if (i < 0) return null;
            i = skip(json, i);
            if (i >= json.length() || json.charAt(i) != ':') return null;
            i = skip(json, i + 1);
            if (i >= json.length()) return null;
            StringBuilder value = new StringBuilder();
            if (json.charAt(i) == '"') {
                i = readString(json, i, value);
                if (i < 0) return null;
            } else {
                int start = i;
                while (i < json.length() && ",}".indexOf(json.charAt(i)) < 0) i++;
                value.append(json, start, i);
            }
            if (key.toString().equals(name)) return value.toString().trim();
        }
    }

    private static int skip(String s, int i) {
        while (i < s.length() && Character.isWhitespace(s.charAt(i))) i++;
        return i;
    }

    private static int readString(String s, int i, StringBuilder out) {
        if (i >= s.length() || s.charAt(i) != '"') return -1;
        i++;
        while (i < s.length()) {
            char c = s.charAt(i++);
            if (c == '"') return i;
            if (c != '\\') { out.append(c); continue; }
            if (i >= s.length()) return -1;
            char e = s.charAt(i++);
            switch (e) {
                case 'n': out.append('\n'); break;
                case 't': out.append('\t'); break;
                case 'r': out.append('\r'); break;
                case 'b': out.append('\b'); break;
                case 'f': out.append('\f'); break;
                case 'u':
                    if (i + 4 > s.length()) return -1;
                    try {
                        out.append((char) Integer.parseInt(s.substring(i, i + 4), 16));
                    } catch (NumberFormatException ex) {
                        return -1;
                    }
                    i += 4;
                    break;
                default: out.append(e);
            }
        }
        return -1;
    }
}
