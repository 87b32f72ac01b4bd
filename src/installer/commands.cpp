#include "installer/commands.hpp"

#include "installer/client_state.hpp"
#include "installer/client_update.hpp"
#include "installer/manifest.hpp"
#include "installer/progress.hpp"
#include "lib/app.hpp"

namespace vexmoor::installer {

void register_commands(CommandTable& table) {
  table.add({.name = "client_state",
             .runs = Runs::task,
             .args = {},
             .handler = [](App& app, const Json&) -> Answer {
               return to_json(client_state(app, fetch_manifest(app)));
             }});
  table.add({.name = "client_update",
             .runs = Runs::task,
             .args = {},
             .handler = [](App& app, const Json&) -> Answer {
               return client_update(app, app_progress_sink(app));
             }});
}

}  // namespace vexmoor::installer
