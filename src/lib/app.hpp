#pragma once
// The application state the core starts with: one per process, built before the window
// opens. It holds what every unit may be handed (configuration, the application HTTP
// client, session, settings, the async runtime, the front end); each unit keeps its own
// state itself.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/guarded.hpp"
#include "lib/config.hpp"
#include "lib/host.hpp"
#include "lib/http.hpp"
#include "lib/runtime.hpp"
#include "lib/session.hpp"
#include "lib/settings.hpp"

namespace vexmoor {

struct App {
  LauncherConfig config;
  // The application HTTP client and the API base URL it serves (config.api_base).
  std::shared_ptr<http::Client> http;
  SessionStore session;
  Guarded<Settings> settings;
  Runtime runtime;
  // Events and window requests go to the front end in charge, once one attaches.
  HostRelay host;

  App(LauncherConfig config, std::shared_ptr<http::Client> http, SessionStore session,
      Settings settings);
};

// Builds the App: finds the profile folder, reads the override file there, resolves the
// configuration, creates the launcher home, builds the application HTTP client, then
// loads the session and the settings from the home. Fails only when the HTTP client
// cannot be built.
Result<std::unique_ptr<App>> start_app(const std::vector<std::string>& args);

// The application HTTP client: the user agent and time limits of every API request.
http::ClientSettings api_client_settings();

// The profile folder joined with ".vexmoor" ("." when the system cannot tell).
std::filesystem::path default_home();

}  // namespace vexmoor
