// Settings file text: a record is read or refused, never half read; what is saved reads
// back as the same record; the normalised record keeps every member in its allowed set.

#include "lib/settings.hpp"
#include "support.hpp"

using namespace vexmoor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto read = settings_from_text(fuzz::as_text(data, size));
  if (!read) return 0;

  auto again = settings_from_text(settings_file_text(*read));
  FUZZ_CHECK(again && *again == *read);

  const Settings n = normalise(*read);
  FUZZ_CHECK(normalise(n) == n);
  FUZZ_CHECK(n.graphics == "classic" || n.graphics == "hd");
  FUZZ_CHECK(n.channel == "beta" || n.channel == "stable");
  FUZZ_CHECK(n.look == "634" || n.look == "standard");
  FUZZ_CHECK(n.memory_mb >= 512 && n.memory_mb <= 8192);
  FUZZ_CHECK(n.close_on_play == read->close_on_play && n.memory_raised == read->memory_raised);
  return 0;
}
