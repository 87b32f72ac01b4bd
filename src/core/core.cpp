#include "core/core.hpp"

#include "api/commands.hpp"
#include "discord/commands.hpp"
#include "game/commands.hpp"
#include "installer/commands.hpp"
#include "lib/core_commands.hpp"
#include "renders/commands.hpp"
#include "selfupdate/commands.hpp"

namespace vexmoor {

Core::Core(App& app)
    : app_(app),
      server_{app.config.api_base, app.http, app.session, &app.runtime},
      bridge_(server_, app.runtime) {
  const installer::Services installer{.config = app.config,
                                      .settings = app.settings,
                                      .manifest_client = app.http->settings(),
                                      .runtime = app.runtime,
                                      .host = app.host,
                                      .work = client_work_};
  register_core_commands(table_, app);
  api::register_commands(table_, server_, [this] { sign_in_cancel_.requested.store(true); });
  installer::register_commands(table_, installer);
  game::register_commands(table_, {.installer = installer, .server = server_, .bridge = bridge_});
  discord::register_commands(table_, {.server = server_,
                                      .config = app.config,
                                      .runtime = app.runtime,
                                      .host = app.host,
                                      .cancel = sign_in_cancel_});
  renders::register_commands(table_, {.home = app.config.home,
                                      .server = server_,
                                      .runtime = app.runtime,
                                      .asked = asked_pairs_});
  selfupdate::register_commands(
      table_, {.config = app.config,
               .runtime = app.runtime,
               .host = app.host,
               .updates = updates_,
               .settings = &app.settings});
}

}  // namespace vexmoor
