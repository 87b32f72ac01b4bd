#pragma once
// What the launcher's own update works with, and the state it keeps between commands.

#include <optional>
#include <string>

#include "base/guarded.hpp"
#include "lib/config.hpp"
#include "lib/host.hpp"
#include "lib/runtime.hpp"
#include "lib/settings.hpp"
#include "lib/task.hpp"

namespace vexmoor::selfupdate {

// A launcher update found by the last check, waiting to be installed.
struct PendingUpdate {
  std::string version;
  std::string date;
  std::string notes;
  std::string url;
  std::string signature;
};

struct Updates {
  // Stored by a check that finds an update, taken by the next install.
  Guarded<std::optional<PendingUpdate>> pending;
  // One install at a time: a second waits for the first, then finds nothing pending
  // and checks again.
  TaskLock installing;
};

struct Services {
  // `vexmoor.launcherfeed`.
  const LauncherConfig& config;
  Runtime& runtime;
  Host& host;
  Updates& updates;
  // The player's download speed limit; none without settings.
  const Guarded<Settings>* settings = nullptr;
  // The key packages must be signed with (base64 of a minisign public key file); the
  // build's own when unset. Tests set one made for them.
  std::optional<std::string> public_key{};
};

}  // namespace vexmoor::selfupdate
