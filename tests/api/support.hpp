#pragma once
// A TestApp whose API base URL is a local test server, with the API unit's commands.

#include <atomic>
#include <memory>
#include <string>

#include "api/client.hpp"
#include "api/commands.hpp"
#include "support/test_app.hpp"

namespace vexmoor::testing {

struct ApiApp : TestApp {
  explicit ApiApp(const std::string& api_base)
      : TestApp({"-Dvexmoor.api=" + api_base}), server{app->config.api_base, app->http, app->session, &app->runtime} {
    api::register_commands(table, server, [this] { ++sign_ins_stopped; });
  }

  api::Server server;
  // How often sign-out asked a waiting Discord sign-in to stop.
  std::atomic<int> sign_ins_stopped{0};
};

inline std::unique_ptr<ApiApp> api_app(const std::string& api_base) {
  return std::make_unique<ApiApp>(api_base);
}

}  // namespace vexmoor::testing
