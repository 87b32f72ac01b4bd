// The properties reader never fails and gives valid UTF-8; whatever map it gives, and
// any map of UTF-8 texts, the writer writes as printable ASCII that reads back the same.

#include "base/text.hpp"
#include "props/properties.hpp"
#include "support.hpp"

using namespace vexmoor;

namespace {

void check_round_trip(const props::Properties& map) {
  const std::string written = props::write("Vexmoor launcher session - delete this file to sign out.", map);
  for (unsigned char c : written) FUZZ_CHECK(c == '\n' || (c >= 0x20 && c <= 0x7E));
  FUZZ_CHECK(props::read(written) == map);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The callers hand the reader valid UTF-8: a file that is not reads as missing.
  const std::string text = text::utf8_lossy(fuzz::as_text(data, size));
  const props::Properties read = props::read(text);
  for (const auto& [key, value] : read) {
    FUZZ_CHECK(text::is_valid_utf8(key));
    FUZZ_CHECK(text::is_valid_utf8(value));
  }
  check_round_trip(read);

  // The same text as pairs "key NUL value NUL ...", for keys and values the reader
  // rarely makes (leading spaces, "#", line breaks, characters above U+FFFF).
  props::Properties direct;
  std::string_view rest = text;
  while (!rest.empty()) {
    auto pair = fuzz::split(rest, '\0', 3);
    direct[std::string(pair[0])] = std::string(pair[1]);
    rest = pair[2];
  }
  check_round_trip(direct);
  return 0;
}
