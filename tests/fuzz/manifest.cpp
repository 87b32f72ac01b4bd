// Update manifest text (decoded from the answer, so UTF-8): a manifest with a version and
// an address, every value trimmed and the digest lower-cased, or the one sentence.

#include "base/text.hpp"
#include "installer/manifest.hpp"
#include "platform/platform.hpp"
#include "support.hpp"

using namespace vexmoor;

namespace {

bool trimmed(const std::string& s) {
  std::u32string cps = text::to_u32(s);
  return cps.empty() || (!text::is_unicode_space(cps.front()) && !text::is_unicode_space(cps.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = text::utf8_lossy(fuzz::as_text(data, size));
  auto m = installer::parse_manifest(text, platform::kPlatformName);
  if (!m) {
    FUZZ_CHECK(m.error() == installer::kManifestIncomplete);
    return 0;
  }
  FUZZ_CHECK(!m->version.empty() && !m->url.empty());
  for (const std::string* s : {&m->version, &m->url, &m->sha256, &m->changelog}) {
    FUZZ_CHECK(trimmed(*s));
    FUZZ_CHECK(text::is_valid_utf8(*s));
  }
  FUZZ_CHECK(m->sha256 == text::ascii_lower(m->sha256));
  if (m->runtime) {
    FUZZ_CHECK(!m->runtime->url.empty());
    FUZZ_CHECK(trimmed(m->runtime->url) && trimmed(m->runtime->version) && trimmed(m->runtime->sha256));
  }
  return 0;
}
