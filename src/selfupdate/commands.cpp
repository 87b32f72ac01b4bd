#include "selfupdate/commands.hpp"

#include "selfupdate/check.hpp"
#include "selfupdate/install.hpp"

namespace vexmoor::selfupdate {

void register_commands(CommandTable& table, const Services& services) {
  table.add({"launcher_update_check", Runs::task, {}, [services](const Json&) -> Answer {
               return check_for_update(services.updates, Updater::build(services.config, services.public_key),
                                       launcher_install_origin());
             }});
  table.add({"launcher_update_install", Runs::task, {}, [services](const Json&) -> Answer {
               auto updater = Updater::build(services.config, services.public_key);
               if (!updater) return fail(updater.error());
               auto target = default_target();
               if (!target) return fail(target.error());
               InstallPlan plan{std::move(*target), platform::StartWhen::after_exit,
                                [](int) { platform::end_process_for_update(); },
                                launcher_install_origin()};
               if (auto installed = install_update(services, *updater, plan); !installed)
                 return fail(installed.error());
               return Json(nullptr);  // not reached: the launcher has ended
             }});
}

}  // namespace vexmoor::selfupdate
