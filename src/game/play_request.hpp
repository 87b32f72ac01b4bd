#pragma once
// What the page sends with the Play button.

#include <optional>
#include <string>

#include "base/json.hpp"

namespace vexmoor::game {

struct PlayRequest {
  std::string display_name;
  // Start without a launch token; the player signs in inside the game.
  bool password_login = false;
  std::optional<std::string> device_trust;
};

// What is wrong with the request, or nothing; other members are ignored.
std::optional<std::string> check_play_request(const Json& req);
// Only for a request that passed the check.
PlayRequest read_play_request(const Json& req);

}  // namespace vexmoor::game
