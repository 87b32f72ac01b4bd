#pragma once
// UTF-8 helpers shared by the file readers and the HTTP client.

#include <string>
#include <string_view>

namespace vexmoor::text {

bool is_valid_utf8(std::string_view bytes);
// Invalid sequences become U+FFFD, as a browser would show them.
std::string utf8_lossy(std::string_view bytes);
// Appends the UTF-8 form of a Unicode scalar value.
void append_utf8(std::string& out, char32_t cp);
// Decodes valid UTF-8 into code points (callers check validity first).
std::u32string to_u32(std::string_view utf8);
std::string to_utf8(std::u32string_view cps);
// The Unicode White_Space property.
bool is_unicode_space(char32_t cp);
std::string ascii_lower(std::string_view s);

}  // namespace vexmoor::text
