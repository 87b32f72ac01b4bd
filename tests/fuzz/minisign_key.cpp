// The update signing key of a build, as base64 of a minisign public key file: a key or
// the launcher's sentence, never a crash; the committed key reads as itself.

#include "minisign_support.hpp"
#include "selfupdate/minisign.hpp"
#include "support.hpp"

using namespace vexmoor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::as_base64_input(fuzz::as_text(data, size));
  auto key = selfupdate::minisign::parse_public_key(text);
  if (!key) {
    FUZZ_CHECK(key.error().starts_with("This launcher build"));
    return 0;
  }
  static const auto trusted = selfupdate::minisign::parse_public_key(fuzz::kTrustedKey);
  FUZZ_CHECK(trusted);
  if (text == fuzz::kTrustedKey) FUZZ_CHECK(key->key == trusted->key && key->key_id == trusted->key_id);
  return 0;
}
