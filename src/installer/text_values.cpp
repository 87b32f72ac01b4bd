#include "installer/text_values.hpp"

#include "base/text.hpp"

namespace vexmoor::installer {

std::string trim_unicode(std::string_view s) {
  if (!text::is_valid_utf8(s)) {
    size_t b = s.find_first_not_of(" \t\r\n\f\v");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n\f\v");
    return std::string(s.substr(b, e - b + 1));
  }
  std::u32string cps = text::to_u32(s);
  size_t b = 0, e = cps.size();
  while (b < e && text::is_unicode_space(cps[b])) ++b;
  while (e > b && text::is_unicode_space(cps[e - 1])) --e;
  return text::to_utf8(std::u32string_view(cps).substr(b, e - b));
}

}  // namespace vexmoor::installer
