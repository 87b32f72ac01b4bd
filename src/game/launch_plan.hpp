#pragma once
// The game's command line and environment, worked out from the player's choices
// before anything is started, so every rule can be checked on its own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.hpp"

namespace vexmoor::game {

struct LaunchInputs {
  uint32_t memory_mb = 2048;
  std::string graphics;
  std::string look;
  std::string display_name;
  // The launch token as the server sent it; nothing for a password login.
  std::optional<std::string> token;
  int64_t account_id = 0;
  bool account_vars = true;
  // The bridge's address and secret, when it runs.
  std::optional<std::string> bridge_url;
  std::optional<std::string> bridge_secret;
  std::optional<std::string> trust_store;
  std::string trust_store_password;
  // The launcher's own JAVA_TOOL_OPTIONS, if it has one.
  std::optional<std::string> inherited_tool_options;
  std::string jar_path;
};

// A token that is blank after trimming starts the game as a password login would.
bool is_token_launch(const LaunchInputs& in);

// Everything after the program: memory and system properties, then "-jar" and the jar.
std::vector<std::string> java_arguments(const LaunchInputs& in);

// Changes to the launcher's environment, in the order they are applied.
std::vector<platform::EnvChange> environment_changes(const LaunchInputs& in);

}  // namespace vexmoor::game
