#pragma once
// What play works with: the installer's services (the busy lock and the game slot among
// them), the game server's API and the launcher bridge.

#include "api/client.hpp"
#include "bridge/bridge.hpp"
#include "installer/services.hpp"

namespace vexmoor::game {

struct Services {
  installer::Services installer;
  api::Server server;
  bridge::Bridge& bridge;
};

}  // namespace vexmoor::game
