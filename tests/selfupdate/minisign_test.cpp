#include "selfupdate/minisign.hpp"

#include <gtest/gtest.h>

#include "selfupdate/fixtures.hpp"
#include "support/temp_dir.hpp"

namespace vexmoor::selfupdate {
namespace {

using testing::base64;
using testing::SigningKey;

const std::string kPackage = "#!/bin/sh\necho new launcher\n";

// One key pair for all cases: minisign key generation is the slow part.
class Minisign : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new vexmoor::testing::TempDir;
    trusted_ = new SigningKey(dir_->path() / "trusted");
    other_ = new SigningKey(dir_->path() / "other");
  }
  static void TearDownTestSuite() {
    delete trusted_;
    delete other_;
    delete dir_;
  }
  static vexmoor::testing::TempDir* dir_;
  static SigningKey* trusted_;
  static SigningKey* other_;
};

vexmoor::testing::TempDir* Minisign::dir_;
SigningKey* Minisign::trusted_;
SigningKey* Minisign::other_;

// Swaps the trusted comment line of a signature file for another text.
std::string with_trusted_comment(const std::string& file, const std::string& comment) {
  size_t start = file.find("trusted comment: ", file.find('\n'));
  size_t end = file.find('\n', start);
  return file.substr(0, start) + "trusted comment: " + comment + file.substr(end);
}

TEST_F(Minisign, SignaturesFromTheRealCommand) {
  struct Case {
    const char* name;
    std::string signature;  // base64, as the feed has it
    std::string package;
    std::string error;  // empty when it must verify
  };
  const std::string good_file = trusted_->signature_file(kPackage);
  const std::string tampered = "#!/bin/sh\necho evil launcher\n";
  std::string crlf = good_file;
  for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2)
    crlf.replace(at, 1, "\r\n");
  std::string wrapped = base64(good_file);
  for (size_t at = 76; at < wrapped.size(); at += 77) wrapped.insert(at, "\n");

  const Case cases[] = {
      {"Good", base64(good_file), kPackage, ""},
      {"GoodWithCrLfLines", base64(crlf), kPackage, ""},
      {"GoodWrappedBase64", wrapped, kPackage, ""},
      {"OtherKey", other_->signature(kPackage), kPackage,
       "The update was signed with a different key than this launcher trusts."},
      {"TamperedPackage", base64(good_file), tampered,
       "The update's signature does not match the downloaded package."},
      {"EmptyPackage", base64(good_file), "",
       "The update's signature does not match the downloaded package."},
      {"TamperedTrustedComment", base64(with_trusted_comment(good_file, "timestamp:2 file:x")),
       kPackage, "The update's trusted comment does not match its signature."},
      {"Legacy", trusted_->signature(kPackage, /*legacy=*/true), kPackage,
       "The update's signature uses the legacy minisign format, which is not accepted."},
      {"NotBase64", "this is not base64!", kPackage, "The update's signature is not valid base64."},
      {"Empty", "", kPackage, "The update's signature is not valid base64."},
      {"BadPadding", base64(good_file) + "=", kPackage,
       "The update's signature is not valid base64."},
      {"NotASignatureFile", base64("hello\nworld\n"), kPackage,
       "The update's signature is not a minisign signature."},
      {"MissingGlobalSignature",
       base64(good_file.substr(0, good_file.rfind('\n', good_file.size() - 2) + 1)), kPackage,
       "The update's signature is not a minisign signature."},
      {"PublicKeyInsteadOfSignature", trusted_->public_key(), kPackage,
       "The update's signature is not a minisign signature."},
  };
  for (const auto& c : cases) {
    Status verified = minisign::verify(trusted_->public_key(), c.signature, c.package);
    if (c.error.empty())
      EXPECT_TRUE(verified.ok()) << c.name << ": " << (verified.ok() ? "" : verified.error());
    else
      EXPECT_EQ(verified.ok() ? "verified" : verified.error(), c.error) << c.name;
  }
}

TEST_F(Minisign, PublicKeySetting) {
  struct Case {
    const char* name;
    std::string key;
    std::string error;
  };
  const std::string pub_file = testing::read_file(dir_->path() / "trusted" / "key.pub");
  const Case cases[] = {
      // The build setting's documented form: base64 of the whole public key file.
      {"Good", trusted_->public_key(), ""},
      {"Unset", "", "This launcher build has no update signing key, so it cannot install updates."},
      {"NotBase64", "not a key",
       "This launcher build's update signing key is not a minisign public key."},
      {"BareKeyLine", base64(pub_file.substr(pub_file.find('\n') + 1)),
       "This launcher build's update signing key is not a minisign public key."},
      {"SignatureInsteadOfKey", trusted_->signature(kPackage),
       "This launcher build's update signing key is not a minisign public key."},
  };
  for (const auto& c : cases) {
    auto key = minisign::parse_public_key(c.key);
    if (c.error.empty())
      EXPECT_TRUE(key.ok()) << c.name;
    else
      EXPECT_EQ(key.ok() ? "parsed" : key.error(), c.error) << c.name;
  }
}

TEST_F(Minisign, StreamedDigestEqualsWholeDigest) {
  std::string package(300'000, '\0');
  for (size_t i = 0; i < package.size(); ++i) package[i] = static_cast<char>(i * 31 % 251);
  auto key = minisign::parse_public_key(trusted_->public_key());
  auto signature = minisign::parse_signature(trusted_->signature(package));
  ASSERT_TRUE(key.ok() && signature.ok());
  minisign::Prehash pieces;
  for (size_t at = 0; at < package.size(); at += 7919)
    pieces.update(std::string_view(package).substr(at, 7919));
  EXPECT_TRUE(minisign::verify(*key, *signature, pieces.finish()).ok());
}

}  // namespace
}  // namespace vexmoor::selfupdate
