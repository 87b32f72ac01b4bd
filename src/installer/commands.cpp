#include "installer/commands.hpp"

#include "installer/client_state.hpp"
#include "installer/client_update.hpp"
#include "installer/digest.hpp"
#include "installer/manifest.hpp"

namespace vexmoor::installer {

void register_commands(CommandTable& table, const Services& services) {
  // The manifest comes without holding a thread; the files are then read on the blocking pool.
  table.add({.name = "client_state",
             .runs = Runs::async,
             .args = {},
             .start = [services](const Json&, Reply reply) {
               fetch_manifest_async(services, [services, reply = std::move(reply)](Result<Manifest> manifest) {
                 services.runtime.post_blocking([services, reply, manifest = std::move(manifest)] {
                   reply(to_json(client_state(services, manifest, file_digest)));
                 });
               });
             }});
  table.add({.name = "client_update",
             .runs = Runs::task,
             .args = {},
             .handler = [services](const Json&) -> Answer {
               return client_update(services, events_to(services.host));
             }});
  // Quick and local: they only change the running update's state, so they run at once.
  const auto acted = [](Status done) -> Answer {
    if (!done) return fail(done.error());
    return Json(nullptr);
  };
  table.add({.name = "client_update_pause",
             .runs = Runs::main,
             .args = {},
             .handler = [services, acted](const Json&) { return acted(services.work.update.pause()); }});
  table.add({.name = "client_update_resume",
             .runs = Runs::main,
             .args = {},
             .handler = [services, acted](const Json&) { return acted(services.work.update.resume()); }});
  table.add({.name = "client_update_cancel",
             .runs = Runs::main,
             .args = {},
             .handler = [services, acted](const Json&) { return acted(services.work.update.cancel()); }});
}

}  // namespace vexmoor::installer
