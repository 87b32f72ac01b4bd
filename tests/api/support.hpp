#pragma once
// A TestApp whose API base URL is a local test server, with the API unit's commands.

#include <string>

#include "api/commands.hpp"
#include "support/test_app.hpp"

namespace vexmoor::testing {

inline std::unique_ptr<TestApp> api_app(const std::string& api_base) {
  auto t = std::make_unique<TestApp>(std::vector<std::string>{"-Dvexmoor.api=" + api_base});
  api::register_commands(t->table);
  return t;
}

}  // namespace vexmoor::testing
