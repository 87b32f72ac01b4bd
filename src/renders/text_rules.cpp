#include "renders/text_rules.hpp"

#include "base/text.hpp"

namespace vexmoor::renders {

std::string trim_space(std::string_view utf8) {
  std::u32string cps = text::to_u32(utf8);
  size_t begin = 0, end = cps.size();
  while (begin < end && text::is_unicode_space(cps[begin])) ++begin;
  while (end > begin && text::is_unicode_space(cps[end - 1])) --end;
  return text::to_utf8(std::u32string_view(cps).substr(begin, end - begin));
}

std::optional<uint64_t> parse_stamp(std::string_view raw) {
  if (!text::is_valid_utf8(raw)) return std::nullopt;
  std::string trimmed = trim_space(raw);
  std::string_view digits = trimmed;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t d = static_cast<uint64_t>(c - '0');
    if (value > (UINT64_MAX - d) / 10) return std::nullopt;
    value = value * 10 + d;
  }
  return value;
}

std::string normalise_name(std::string_view name) {
  // Colour spans go with their content; a "</col>" before the first "<col=" stops the removal.
  std::string s(name);
  for (;;) {
    size_t open = s.find("<col=");
    size_t close = s.find("</col>");
    if (open == std::string::npos || close == std::string::npos || close < open) break;
    s.erase(open, close + 6 - open);
  }

  // Byte walk: "<" and ">" are ASCII and never part of a longer UTF-8 sequence.
  std::string out;
  bool in_tag = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '<') {
      in_tag = true;
    } else if (c == '>') {
      in_tag = false;
    } else if (!in_tag) {
      if (c == '\xC2' && i + 1 < s.size() && s[i + 1] == '\xA0') {
        out += ' ';
        ++i;
      } else {
        out += c;
      }
    }
  }
  return trim_space(out);
}

std::string name_suffix(std::string_view name) {
  std::string out;
  for (char32_t cp : text::to_u32(normalise_name(name))) {
    bool keep = (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
                cp == '-';
    out += keep ? static_cast<char>(cp) : '_';
  }
  return out;
}

}  // namespace vexmoor::renders
