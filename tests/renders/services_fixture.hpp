#pragma once
// The render commands' services on a test app, with the asked pairs the test owns.

#include "renders/services.hpp"
#include "support/test_app.hpp"

namespace vexmoor::renders::testing {

inline Services renders_services(vexmoor::testing::TestApp& t, AskedPairs& asked) {
  return {.home = t.app->config.home,
          .server = {t.app->config.api_base, t.app->http, t.app->session},
          .runtime = t.app->runtime,
          .asked = asked};
}

}  // namespace vexmoor::renders::testing
