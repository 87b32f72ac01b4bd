#include "api/charset.hpp"

#include <errno.h>
#include <iconv.h>

#include "base/text.hpp"

namespace vexmoor::api {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool is_utf8_name(const std::string& name) {
  return name == "utf-8" || name == "utf8";
}

// iconv with every undecodable byte turned into U+FFFD and decoding carried on after it.
std::optional<std::string> iconv_to_utf8(std::string_view bytes, const std::string& charset) {
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  char buffer[4096];
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  while (in_left > 0) {
    char* o = buffer;
    size_t o_left = sizeof buffer;
    size_t rc = iconv(cd, &in, &in_left, &o, &o_left);
    int err = errno;
    out.append(buffer, static_cast<size_t>(o - buffer));
    if (rc != static_cast<size_t>(-1)) continue;
    if (err == E2BIG) continue;
    // EILSEQ: a byte that does not decode; EINVAL: a sequence cut off at the end.
    out.append(kReplacement);
    if (err == EINVAL) break;
    ++in;
    --in_left;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  // Flush a stateful encoding's closing sequence.
  char* o = buffer;
  size_t o_left = sizeof buffer;
  iconv(cd, nullptr, nullptr, &o, &o_left);
  out.append(buffer, static_cast<size_t>(o - buffer));
  iconv_close(cd);
  return out;
}

}  // namespace

std::optional<std::string> charset_of(std::string_view content_type) {
  size_t pos = content_type.find(';');
  while (pos != std::string_view::npos) {
    std::string_view rest = content_type.substr(pos + 1);
    size_t next = rest.find(';');
    std::string_view param = trim(rest.substr(0, next));
    size_t eq = param.find('=');
    if (eq != std::string_view::npos && text::ascii_lower(trim(param.substr(0, eq))) == "charset") {
      std::string_view value = trim(param.substr(eq + 1));
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      if (value.empty()) return std::nullopt;
      return text::ascii_lower(value);
    }
    pos = next == std::string_view::npos ? next : pos + 1 + next;
  }
  return std::nullopt;
}

std::string decode_body(std::string_view bytes, const std::optional<std::string>& charset) {
  // iconv's output is checked again: for names it takes as UTF-8 ("utf-8//",
  // "iso-10646/utf8/") it copies the bytes as they came, invalid sequences included.
  if (charset && !is_utf8_name(*charset))
    if (auto decoded = iconv_to_utf8(bytes, *charset)) return text::utf8_lossy(*decoded);
  return text::utf8_lossy(bytes);
}

}  // namespace vexmoor::api
