#pragma once
// A TestApp with the launcher update's own state and its two commands.

#include <string>
#include <vector>

#include "selfupdate/commands.hpp"
#include "selfupdate/services.hpp"
#include "support/test_app.hpp"

namespace vexmoor::selfupdate::testing {

struct UpdateApp : vexmoor::testing::TestApp {
  explicit UpdateApp(std::vector<std::string> args) : TestApp(std::move(args)) {
    register_commands(table, services());
  }
  Services services() {
    return {.config = app->config, .runtime = app->runtime, .host = app->host, .updates = updates};
  }

  Updates updates;
};

}  // namespace vexmoor::selfupdate::testing
