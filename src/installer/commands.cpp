#include "installer/commands.hpp"

#include "installer/client_state.hpp"
#include "installer/client_update.hpp"
#include "installer/manifest.hpp"

namespace vexmoor::installer {

void register_commands(CommandTable& table, const Services& services) {
  table.add({.name = "client_state",
             .runs = Runs::task,
             .args = {},
             .handler = [services](const Json&) -> Answer {
               return to_json(client_state(services, fetch_manifest(services)));
             }});
  table.add({.name = "client_update",
             .runs = Runs::task,
             .args = {},
             .handler = [services](const Json&) -> Answer {
               return client_update(services, events_to(services.host));
             }});
}

}  // namespace vexmoor::installer
