#pragma once
// The installer's services on a test app, with the client work (busy lock, game slot)
// the test owns.

#include "installer/services.hpp"
#include "support/test_app.hpp"

namespace vexmoor::testing {

inline installer::Services installer_services(TestApp& t, installer::ClientWork& work) {
  return {.config = t.app->config,
          .settings = t.app->settings,
          .manifest_client = t.app->http->settings(),
          .runtime = t.app->runtime,
          .host = t.app->host,
          .work = work};
}

}  // namespace vexmoor::testing
