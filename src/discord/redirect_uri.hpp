#pragma once
// The redirect URI the server gives: where the browser comes back to the launcher.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexmoor::discord {

struct RedirectTarget {
  uint16_t port = 80;
  std::string path = "/";  // the path the browser will ask for
};

// Only a loopback "http" address is accepted: the listener is on 127.0.0.1, and a code
// sent anywhere else would leave the machine. Nothing when the URI is unusable.
std::optional<RedirectTarget> parse_redirect_uri(std::string_view uri);

}  // namespace vexmoor::discord
