#include "discord/redirect_uri.hpp"

#include "base/text.hpp"

namespace vexmoor::discord {
namespace {

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// 127.0.0.0/8 written as four decimal parts, or the name localhost.
bool is_ipv4_loopback(std::string_view host) {
  if (text::ascii_lower(host) == "localhost") return true;
  int parts = 0;
  while (true) {
    size_t dot = host.find('.');
    std::string_view part = host.substr(0, dot);
    if (!all_digits(part) || part.size() > 3 || std::stoi(std::string(part)) > 255) return false;
    if (parts == 0 && part != "127") return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    host.remove_prefix(dot + 1);
  }
  return parts == 4;
}

}  // namespace

std::optional<RedirectTarget> parse_redirect_uri(std::string_view uri) {
  for (unsigned char c : uri)
    if (c <= 0x20 || c == 0x7F) return std::nullopt;
  constexpr std::string_view kScheme = "http://";
  if (uri.size() < kScheme.size() || text::ascii_lower(uri.substr(0, kScheme.size())) != kScheme)
    return std::nullopt;
  std::string_view rest = uri.substr(kScheme.size());
  size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  std::string_view tail = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  if (authority.find('@') != std::string_view::npos) return std::nullopt;

  RedirectTarget target;
  std::string_view host = authority;
  if (size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    std::string_view port = authority.substr(colon + 1);
    if (!port.empty()) {
      if (!all_digits(port) || port.size() > 5) return std::nullopt;
      int number = std::stoi(std::string(port));
      if (number < 1 || number > 65535) return std::nullopt;
      target.port = static_cast<uint16_t>(number);
    }
  }
  if (!is_ipv4_loopback(host)) return std::nullopt;

  std::string_view path = tail.substr(0, tail.find_first_of("?#"));
  if (!path.empty()) target.path = std::string(path);
  return target;
}

}  // namespace vexmoor::discord
