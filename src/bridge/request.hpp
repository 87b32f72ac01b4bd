#pragma once
// Reading and judging one request of the game client. Everything here comes from
// another process on this machine, so it is bounded and trusted for nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexmoor::bridge {

inline constexpr size_t kHeadLimit = 16384;
inline constexpr size_t kReceiveSize = 2048;
inline constexpr std::string_view kRoutePath = "/session-token";
inline constexpr std::string_view kSecretHeader = "x-vexmoor-bridge";

struct HeaderField {
  std::string name;  // lower-cased
  std::string value;
};

struct ParsedRequest {
  std::string method;
  std::string path;
  std::vector<HeaderField> headers;
};

// True when no more bytes should be read: the head is complete or at its limit.
bool head_complete(std::string_view received);

// Nothing when the request line has no path or a header line has no ":".
std::optional<ParsedRequest> parse_request(std::string_view bytes);

enum class Verdict { not_found, forbidden, authorised };

Verdict judge(const std::optional<ParsedRequest>& request, std::string_view secret);

// Compares every byte whatever the first difference, so the time taken tells an
// attacker nothing about how much of a guess was right.
bool secret_matches(std::string_view given, std::string_view secret);

}  // namespace vexmoor::bridge
