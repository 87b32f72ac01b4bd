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
  std::string jar_path;
  // Where the secret arguments were written, once they were.
  std::optional<std::string> argument_file;
};

// A token that is blank after trimming starts the game as a password login would.
bool is_token_launch(const LaunchInputs& in);

// The arguments that must not be seen on the game's command line: the launch token and
// the trust store with its password. None for a password login without a trust store.
std::vector<std::string> secret_arguments(const LaunchInputs& in);

// Everything after the program: memory and system properties, the argument file with
// the secret ones in the launch token's place, then "-jar" and the jar.
std::vector<std::string> java_arguments(const LaunchInputs& in);

// Changes to the launcher's environment, in the order they are applied. The launcher's
// own JAVA_TOOL_OPTIONS is left to the game as it is: Java copies that variable into the
// game's log, so the trust store goes into the argument file instead.
std::vector<platform::EnvChange> environment_changes(const LaunchInputs& in);

}  // namespace vexmoor::game
