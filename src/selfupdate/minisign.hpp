#pragma once
// Minisign keys and signatures, checked with OpenSSL: only the prehashed form
// (Ed25519 over the package's BLAKE2b-512 digest) is accepted.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vexmoor::selfupdate::minisign {

using KeyId = std::array<uint8_t, 8>;
using Digest = std::array<uint8_t, 64>;

struct PublicKey {
  KeyId key_id{};
  std::array<uint8_t, 32> key{};
};

struct Signature {
  bool prehashed = false;
  KeyId key_id{};
  std::array<uint8_t, 64> signature{};
  // Signed together with `signature` by `global_signature`.
  std::string trusted_comment;
  std::array<uint8_t, 64> global_signature{};
};

// `file_base64` is the base64 text of a whole minisign public key file.
Result<PublicKey> parse_public_key(std::string_view file_base64);
// `file_base64` is the base64 text of a whole minisign signature file.
Result<Signature> parse_signature(std::string_view file_base64);

// BLAKE2b-512 of a package fed piece by piece, as it downloads.
class Prehash {
 public:
  Prehash();
  ~Prehash();
  Prehash(const Prehash&) = delete;
  Prehash& operator=(const Prehash&) = delete;
  void update(std::string_view bytes);
  Digest finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Checks, in order: the key id, the prehashed algorithm, the signature of the
// package digest, and the global signature over the signature and trusted comment.
Status verify(const PublicKey& key, const Signature& signature, const Digest& package_digest);

// Everything at once, for a package held in memory.
Status verify(std::string_view public_key_base64, std::string_view signature_base64,
              std::string_view package);

}  // namespace vexmoor::selfupdate::minisign
