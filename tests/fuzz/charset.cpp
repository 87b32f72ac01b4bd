// HTTP answers: a Content-Type line, then the body. Whatever charset the server names
// (known, unknown or absurd) and whatever bytes it sends, the text is valid UTF-8.

#include "api/charset.hpp"
#include "base/text.hpp"
#include "support.hpp"

using namespace vexmoor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parts = fuzz::split(fuzz::as_text(data, size), '\n', 2);
  auto charset = api::charset_of(parts[0]);
  if (charset) {
    FUZZ_CHECK(!charset->empty());
    FUZZ_CHECK(*charset == text::ascii_lower(*charset));
  }
  const std::string body = api::decode_body(parts[1], charset);
  FUZZ_CHECK(text::is_valid_utf8(body));
  if (!charset || *charset == "utf-8" || *charset == "utf8") FUZZ_CHECK(body == text::utf8_lossy(parts[1]));
  return 0;
}
