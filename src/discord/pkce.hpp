#pragma once
// The PKCE set of one sign-in (S256), from the system's cryptographic random generator.

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vexmoor::discord {

struct Pkce {
  std::string verifier;   // 86 characters
  std::string challenge;  // 43 characters
  std::string state;      // 32 characters
};

// URL-safe base64 without padding.
std::string base64url(std::string_view bytes);
// base64url of the SHA-256 of the verifier's characters.
std::string challenge_for(std::string_view verifier);
// Fails only when the random generator does.
Result<Pkce> make_pkce();

}  // namespace vexmoor::discord
