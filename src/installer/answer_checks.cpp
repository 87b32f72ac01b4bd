#include "installer/answer_checks.hpp"

#include <charconv>
#include <string_view>

#include "base/text.hpp"

namespace vexmoor::installer {
namespace {

std::optional<uint64_t> number(std::string_view s) {
  if (s.empty()) return std::nullopt;
  uint64_t n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<uint64_t> content_length(const http::Response& head) {
  auto value = head.header("Content-Length");
  if (!value) return std::nullopt;
  return number(trimmed(*value));
}

std::optional<ContentRange> content_range(const http::Response& head) {
  auto value = head.header("Content-Range");
  if (!value) return std::nullopt;
  std::string_view v = trimmed(*value);
  if (!v.starts_with("bytes ")) return std::nullopt;
  v.remove_prefix(6);
  size_t slash = v.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string_view span = trimmed(v.substr(0, slash)), whole = trimmed(v.substr(slash + 1));
  ContentRange range;
  if (whole != "*") {
    range.length = number(whole);
    if (!range.length) return std::nullopt;
  }
  if (span == "*") return range;
  size_t dash = span.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  range.first = number(span.substr(0, dash));
  range.last = number(span.substr(dash + 1));
  if (!range.first || !range.last || *range.last < *range.first) return std::nullopt;
  if (range.length && *range.last >= *range.length) return std::nullopt;
  return range;
}

bool continues_at(const http::Response& head, uint64_t offset) {
  if (!head.header("Content-Range")) return true;
  auto range = content_range(head);
  if (!range || !range->first || *range->first != offset) return false;
  auto length = content_length(head);
  return !length || *length == *range->last - *range->first + 1;
}

std::string resume_validator(const http::Response& head) {
  if (auto etag = head.header("ETag"); etag && !etag->empty() && !etag->starts_with("W/"))
    return std::string(trimmed(*etag));
  if (auto modified = head.header("Last-Modified"); modified && !modified->empty())
    return std::string(trimmed(*modified));
  return {};
}

bool end_is_marked(const http::Response& head) {
  if (content_length(head)) return true;
  if (auto coding = head.header("Transfer-Encoding");
      coding && text::ascii_lower(*coding).find("chunked") != std::string::npos)
    return true;
  return head.protocol.starts_with("HTTP/2") || head.protocol.starts_with("HTTP/3");
}

}  // namespace vexmoor::installer
