#pragma once
// The application state: one per process, built at start, shared by every command.

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/guarded.hpp"
#include "lib/config.hpp"
#include "lib/host.hpp"
#include "lib/http.hpp"
#include "lib/runtime.hpp"
#include "lib/session.hpp"
#include "lib/settings.hpp"
#include "platform/process.hpp"

namespace vexmoor {

inline constexpr std::string_view kUserAgent = "Vexmoor-Launcher/2.0.0";

// Where the running game client reaches the launcher, and the secret it must show.
struct BridgeEndpoint {
  uint16_t port = 0;
  std::string secret;
};

// What the bridge needs to ask for fresh launch tokens on the game's behalf.
struct LaunchContext {
  std::optional<std::string> device_trust;
  std::string display_name;
};

// A launcher update found by the last check, waiting to be installed.
struct PendingUpdate {
  std::string version;
  std::string date;
  std::string notes;
  std::string url;
  std::string signature;
};

struct App {
  LauncherConfig config;
  // The application HTTP client and the API base URL it serves (config.api_base).
  std::shared_ptr<http::Client> http;
  SessionStore session;
  Guarded<Settings> settings;
  // At most one started game, shared with its watcher thread.
  Guarded<std::optional<platform::ChildProcess>> game;
  std::atomic<bool> signin_cancel{false};
  Guarded<std::set<std::string>> asked_pairs;
  BusyLock busy;
  OnceCell<BridgeEndpoint> bridge;
  Guarded<LaunchContext> launch_context;
  Guarded<std::optional<PendingUpdate>> pending_update;

  Runtime runtime;
  // The front end in charge; set before the first command runs.
  Host* host = nullptr;

  App(LauncherConfig config, std::shared_ptr<http::Client> http, SessionStore session,
      Settings settings);
  Host& front() { return host ? *host : detached_; }

 private:
  DetachedHost detached_;
};

// Start-up steps 1 to 11: profile folder, override file, configuration, launcher home,
// HTTP client, session and settings. Fails only when the HTTP client cannot be built.
Result<std::unique_ptr<App>> start_app(const std::vector<std::string>& args);

// The profile folder joined with ".vexmoor" ("." when the system cannot tell).
std::filesystem::path default_home();

}  // namespace vexmoor
