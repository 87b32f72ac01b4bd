#include "bridge/request.hpp"

#include "base/text.hpp"

namespace vexmoor::bridge {
namespace {

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  for (size_t at; (at = text.find(separator)) != std::string_view::npos;) {
    pieces.push_back(text.substr(0, at));
    text.remove_prefix(at + separator.size());
  }
  pieces.push_back(text);
  return pieces;
}

std::string trim(std::string_view utf8) {
  std::u32string cps = text::to_u32(utf8);
  size_t begin = 0, end = cps.size();
  while (begin < end && text::is_unicode_space(cps[begin])) ++begin;
  while (end > begin && text::is_unicode_space(cps[end - 1])) --end;
  return text::to_utf8(std::u32string_view(cps).substr(begin, end - begin));
}

}  // namespace

bool head_complete(std::string_view received) {
  if (received.size() >= kHeadLimit) return true;
  return received.size() >= 4 && received.find("\r\n\r\n") != std::string_view::npos;
}

std::optional<ParsedRequest> parse_request(std::string_view bytes) {
  const std::string text = text::utf8_lossy(bytes);
  const std::vector<std::string_view> lines = split(text, "\r\n");
  const std::vector<std::string_view> fields = split(lines.front(), " ");
  if (fields.size() < 2) return std::nullopt;

  ParsedRequest request{std::string(fields[0]), std::string(fields[1]), {}};
  for (size_t i = 1; i < lines.size() && !lines[i].empty(); ++i) {
    const size_t colon = lines[i].find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    request.headers.push_back(
        {text::ascii_lower(trim(lines[i].substr(0, colon))), trim(lines[i].substr(colon + 1))});
  }
  return request;
}

bool secret_matches(std::string_view given, std::string_view secret) {
  if (given.size() != secret.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < secret.size(); ++i)
    difference |= static_cast<unsigned char>(given[i] ^ secret[i]);
  return difference == 0;
}

Verdict judge(const std::optional<ParsedRequest>& request, std::string_view secret) {
  if (!request || request->method != "POST" || request->path != kRoutePath)
    return Verdict::not_found;
  for (const auto& header : request->headers)
    if (header.name == kSecretHeader)
      return secret_matches(header.value, secret) ? Verdict::authorised : Verdict::forbidden;
  return Verdict::forbidden;
}

}  // namespace vexmoor::bridge
