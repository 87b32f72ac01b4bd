#pragma once
// Asking the game server for a one-time launch token with the player's session.
// Play asks once before starting the game; the bridge asks again for the running game.

#include <cstdint>
#include <optional>
#include <string>

#include "api/client.hpp"
#include "base/json.hpp"
#include "base/result.hpp"
#include "bridge/bridge.hpp"

namespace vexmoor::bridge {

inline constexpr std::string_view kLaunchTokenPath = "/auth/launch-token";
inline constexpr std::string_view kNoLaunchToken = "The server did not return a launch token.";

struct LaunchToken {
  std::string token;
  // 0 when the server sent none, or nothing that fits a signed 64-bit integer.
  int64_t account_id = 0;
  // The server's "display_name" when it is a text.
  std::optional<std::string> display_name;
};

// {"device_trust": …} when the device is trusted, otherwise {}.
SortedJson launch_token_body(const std::optional<std::string>& device_trust);

// Reads the server's answer; fails when "token" is not a text.
Result<LaunchToken> read_launch_token(const Json& answer);

Result<LaunchToken> request_launch_token(const api::Server& server,
                                         const std::optional<std::string>& device_trust);

// What the bridge hands the game: the display name of the latest play wins over
// the server's.
SortedJson token_object(const LaunchToken& token, const std::string& display_name);

// The bridge's token fetch for the latest play's context: asks the server and builds
// the answer for the game.
Result<SortedJson> fetch_token_for_game(const api::Server& server, const LaunchContext& context);

}  // namespace vexmoor::bridge
