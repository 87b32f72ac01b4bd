// A package's signature from the update feed (then NUL, then the package): checked against
// the trusted key, it passes only for the package that key signed, with its own trusted
// comment, and the digest fed piece by piece as the download does gives the same verdict.

#include "minisign_support.hpp"
#include "selfupdate/minisign.hpp"
#include "support.hpp"

using namespace vexmoor;
namespace minisign = selfupdate::minisign;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parts = fuzz::split(fuzz::as_text(data, size), '\0', 2);
  const std::string signature_text = fuzz::as_base64_input(parts[0]);
  const std::string_view package = parts[1];

  static const auto key = minisign::parse_public_key(fuzz::kTrustedKey);
  FUZZ_CHECK(key);
  auto signature = minisign::parse_signature(signature_text);
  const Status whole = minisign::verify(fuzz::kTrustedKey, signature_text, package);
  if (!signature) {
    FUZZ_CHECK(!whole && whole.error() == signature.error());
    return 0;
  }

  minisign::Prehash hash;
  for (size_t at = 0; at < package.size(); at += 7) hash.update(package.substr(at, 7));
  const Status streamed = minisign::verify(*key, *signature, hash.finish());
  FUZZ_CHECK(streamed.ok() == whole.ok());
  if (whole) {
    FUZZ_CHECK(package == fuzz::kSignedPackage);
    FUZZ_CHECK(signature->prehashed);
    FUZZ_CHECK(signature->trusted_comment == fuzz::kTrustedComment);
  } else {
    FUZZ_CHECK(whole.error() == streamed.error());
  }
  return 0;
}
