#include "discord/form.hpp"

#include "base/text.hpp"

namespace vexmoor::discord {
namespace {

bool stays(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
         c == '-' || c == '.' || c == '_';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decode_part(std::string_view part) {
  std::string bytes;
  for (size_t i = 0; i < part.size(); ++i) {
    char c = part[i];
    if (c == '+') {
      bytes.push_back(' ');
    } else if (c == '%' && i + 2 < part.size() && hex_value(part[i + 1]) >= 0 &&
               hex_value(part[i + 2]) >= 0) {
      bytes.push_back(static_cast<char>(hex_value(part[i + 1]) * 16 + hex_value(part[i + 2])));
      i += 2;
    } else {
      // A "%" without two hex digits stays as it is.
      bytes.push_back(c);
    }
  }
  return text::utf8_lossy(bytes);
}

}  // namespace

std::string form_encode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    if (stays(c)) {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::map<std::string, std::string> form_decode(std::string_view query) {
  std::map<std::string, std::string> pairs;
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view piece = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (piece.empty()) continue;
    size_t eq = piece.find('=');
    std::string key = decode_part(piece.substr(0, eq));
    std::string value = eq == std::string_view::npos ? "" : decode_part(piece.substr(eq + 1));
    pairs[key] = value;
  }
  return pairs;
}

}  // namespace vexmoor::discord
