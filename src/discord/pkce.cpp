#include "discord/pkce.hpp"

#include <openssl/rand.h>
#include <openssl/sha.h>

namespace vexmoor::discord {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

Result<std::string> random_bytes(size_t count) {
  std::string bytes(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
    return fail("The system's random generator failed.");
  return bytes;
}

}  // namespace

std::string base64url(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char b : bytes) {
    acc = (acc << 8) | b;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kAlphabet[(acc >> bits) & 0x3F]);
    }
  }
  if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 0x3F]);
  return out;
}

std::string challenge_for(std::string_view verifier) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest);
  return base64url(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

Result<Pkce> make_pkce() {
  auto verifier_bytes = random_bytes(64);
  if (!verifier_bytes) return fail(verifier_bytes.error());
  auto state_bytes = random_bytes(24);
  if (!state_bytes) return fail(state_bytes.error());
  Pkce p;
  p.verifier = base64url(*verifier_bytes);
  p.challenge = challenge_for(p.verifier);
  p.state = base64url(*state_bytes);
  return p;
}

}  // namespace vexmoor::discord
