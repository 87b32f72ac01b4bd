#pragma once
// What Discord sign-in works with, and the one piece of state it shares with sign-out.

#include <atomic>

#include "api/client.hpp"
#include "lib/config.hpp"
#include "lib/host.hpp"
#include "lib/runtime.hpp"

namespace vexmoor::discord {

// Set by sign-out; a sign-in waiting for the browser then ends within about 100 ms.
// Each sign-in clears it before it opens the browser, so an earlier sign-out does not
// cancel a later sign-in.
struct SignInCancel {
  std::atomic<bool> requested{false};
};

struct Services {
  api::Server server;
  // Discord's authorize page (`vexmoor.discordauthorize`).
  const LauncherConfig& config;
  Runtime& runtime;
  Host& host;
  SignInCancel& cancel;
};

}  // namespace vexmoor::discord
