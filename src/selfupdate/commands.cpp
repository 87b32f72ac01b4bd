#include "selfupdate/commands.hpp"

#include "lib/app.hpp"
#include "selfupdate/check.hpp"
#include "selfupdate/install.hpp"

namespace vexmoor::selfupdate {

void register_commands(CommandTable& table) {
  table.add({"launcher_update_check", Runs::task, {}, [](App& app, const Json&) -> Answer {
               return check_for_update(app, Updater::build(app.config));
             }});
  table.add({"launcher_update_install", Runs::task, {}, [](App& app, const Json&) -> Answer {
               auto updater = Updater::build(app.config);
               if (!updater) return fail(updater.error());
               auto target = default_target();
               if (!target) return fail(target.error());
               InstallPlan plan{std::move(*target), platform::StartWhen::after_exit,
                                [](int) { platform::end_process_for_update(); }};
               if (auto installed = install_update(app, *updater, plan); !installed)
                 return fail(installed.error());
               return Json(nullptr);  // not reached: the launcher has ended
             }});
}

}  // namespace vexmoor::selfupdate
