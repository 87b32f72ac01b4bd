#pragma once
// Answer bodies as UTF-8 text, whatever charset the server named.

#include <optional>
#include <string>
#include <string_view>

namespace vexmoor::api {

// The "charset" parameter of a Content-Type value, lower-cased, without quotes.
std::optional<std::string> charset_of(std::string_view content_type);

// Decodes `bytes` from `charset` (UTF-8 when none, or when the system does not know it);
// bytes that do not decode become U+FFFD.
std::string decode_body(std::string_view bytes, const std::optional<std::string>& charset);

}  // namespace vexmoor::api
