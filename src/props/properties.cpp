#include "props/properties.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/files.hpp"
#include "base/text.hpp"

namespace vexmoor::props {
namespace {

using text::is_unicode_space;

std::u32string_view trim_leading_space(std::u32string_view s) {
  size_t i = 0;
  while (i < s.size() && is_unicode_space(s[i])) ++i;
  return s.substr(i);
}

std::vector<std::u32string_view> physical_lines(std::u32string_view text) {
  std::vector<std::u32string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find(U'\n', start);
    if (nl == std::u32string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    size_t end = nl;
    if (end > start && text[end - 1] == U'\r') --end;
    lines.push_back(text.substr(start, end - start));
    start = nl + 1;
  }
  return lines;
}

int hex_value(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  return -1;
}

// The number in up to four characters after "\u": optional "+", then hex digits only.
std::optional<char32_t> parse_hex4(std::u32string_view digits) {
  if (!digits.empty() && digits[0] == U'+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  char32_t v = 0;
  for (char32_t c : digits) {
    int h = hex_value(c);
    if (h < 0) return std::nullopt;
    v = v * 16 + static_cast<char32_t>(h);
  }
  return v;
}

bool is_high_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

std::u32string unescape(std::u32string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  // Reads the "\u" escape at s[i]; returns its number and where it ends.
  auto read_u = [&](size_t at, size_t* end) {
    size_t begin = at + 2;
    size_t stop = std::min(s.size(), begin + 4);
    *end = stop;
    return parse_hex4(s.substr(begin, stop - begin));
  };
  while (i < s.size()) {
    char32_t c = s[i];
    if (c != U'\\') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) break;  // a trailing backslash gives nothing
    char32_t e = s[i + 1];
    switch (e) {
      case U't': out += U'\t'; i += 2; continue;
      case U'n': out += U'\n'; i += 2; continue;
      case U'r': out += U'\r'; i += 2; continue;
      case U'f': out += U'\f'; i += 2; continue;
      case U'u': break;
      default: out += e; i += 2; continue;
    }
    size_t end;
    auto cp = read_u(i, &end);
    i = end;
    if (!cp) continue;
    if (is_high_surrogate(*cp) && i + 1 < s.size() && s[i] == U'\\' && s[i + 1] == U'u') {
      size_t end2;
      auto low = read_u(i, &end2);
      if (low && is_low_surrogate(*low)) {
        out += 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
        i = end2;
        continue;
      }
    }
    if (*cp <= 0x10FFFF && !is_high_surrogate(*cp) && !is_low_surrogate(*cp)) out += *cp;
  }
  return out;
}

void add_entry(Properties& map, std::u32string_view line) {
  std::u32string_view raw_key = line, raw_value;
  for (size_t i = 0; i < line.size(); ++i) {
    char32_t c = line[i];
    if (c == U'\\') {
      if (i + 1 >= line.size()) break;  // key is the whole line
      ++i;
      continue;
    }
    if (c == U'=' || c == U':') {
      raw_key = line.substr(0, i);
      raw_value = line.substr(i + 1);
      break;
    }
    if (c == U' ' || c == U'\t') {
      raw_key = line.substr(0, i);
      raw_value = trim_leading_space(line.substr(i));
      if (!raw_value.empty() && (raw_value[0] == U'=' || raw_value[0] == U':'))
        raw_value.remove_prefix(1);
      break;
    }
  }
  raw_value = trim_leading_space(raw_value);
  map.insert_or_assign(text::to_utf8(unescape(raw_key)), text::to_utf8(unescape(raw_value)));
}

void escape_into(std::string& out, char32_t c, bool in_key, bool first) {
  static const char kHex[] = "0123456789ABCDEF";
  auto unicode = [&](char32_t u) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
  };
  switch (c) {
    case U'\t': out += "\\t"; return;
    case U'\n': out += "\\n"; return;
    case U'\r': out += "\\r"; return;
    case U'!': case U'#': case U':': case U'=': out += '\\'; out += static_cast<char>(c); return;
    case U'\\': out += "\\\\"; return;
    case U' ': out += (in_key || first) ? "\\ " : " "; return;
    default: break;
  }
  if (c >= 0x20 && c <= 0x7E) {
    out += static_cast<char>(c);
  } else if (c > 0xFFFF) {
    char32_t v = c - 0x10000;
    unicode(0xD800 + (v >> 10));
    unicode(0xDC00 + (v & 0x3FF));
  } else {
    unicode(c);
  }
}

void escape(std::string& out, std::string_view utf8, bool in_key) {
  std::u32string cps = text::to_u32(utf8);
  for (size_t i = 0; i < cps.size(); ++i) escape_into(out, cps[i], in_key, i == 0);
}

}  // namespace

Properties read(std::string_view utf8) {
  std::u32string text = text::to_u32(utf8);
  Properties map;
  std::u32string buffer;
  for (std::u32string_view raw : physical_lines(text)) {
    std::u32string_view line = trim_leading_space(raw);
    if (buffer.empty() && (line.empty() || line[0] == U'#' || line[0] == U'!')) continue;
    size_t backslashes = 0;
    while (backslashes < line.size() && line[line.size() - 1 - backslashes] == U'\\') ++backslashes;
    if (backslashes % 2 == 1) {
      buffer.append(line.substr(0, line.size() - 1));
      continue;
    }
    buffer.append(line);
    add_entry(map, buffer);
    buffer.clear();
  }
  if (!buffer.empty()) add_entry(map, buffer);
  return map;
}

std::string write(std::string_view header_comment, const Properties& map) {
  std::string out = "#";
  out += header_comment;
  out += '\n';
  for (const auto& [key, value] : map) {
    escape(out, key, true);
    out += '=';
    escape(out, value, false);
    out += '\n';
  }
  return out;
}

Properties read_file(const std::filesystem::path& path) {
  auto content = files::read_utf8(path);
  return content ? read(*content) : Properties{};
}

}  // namespace vexmoor::props
