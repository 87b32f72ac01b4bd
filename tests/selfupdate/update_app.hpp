#pragma once
// A TestApp with the launcher update's own state and its two commands.

#include <string>
#include <vector>

#include "selfupdate/commands.hpp"
#include "selfupdate/fixtures.hpp"
#include "selfupdate/services.hpp"
#include "support/test_app.hpp"

namespace vexmoor::selfupdate::testing {

// The commands check against `public_key` (a key that parses unless a test says
// otherwise; "" stands for a build without one).
struct UpdateApp : vexmoor::testing::TestApp {
  explicit UpdateApp(std::vector<std::string> args, std::string public_key = well_formed_public_key())
      : TestApp(std::move(args)), public_key(std::move(public_key)) {
    register_commands(table, services());
  }
  Services services() {
    return {.config = app->config, .runtime = app->runtime, .host = app->host, .updates = updates,
            .settings = nullptr, .public_key = public_key};
  }

  std::string public_key;
  Updates updates;
};

}  // namespace vexmoor::selfupdate::testing
