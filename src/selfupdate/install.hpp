#pragma once
// Downloads the pending launcher update, checks its signature and hands it to the
// platform's installer, which puts it in place and starts it.

#include <functional>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "lib/app.hpp"
#include "platform/self_install.hpp"
#include "selfupdate/updater.hpp"

namespace vexmoor::selfupdate {

struct InstallPlan {
  platform::LauncherTarget target;
  platform::StartWhen start = platform::StartWhen::after_exit;
  // Runs once the new launcher is in place and started (given its process id);
  // the launcher ends here.
  std::function<void(int pid)> finish;
};

// The launcher to replace for this process: itself, or from vexmoor-cli the
// vexmoor-launcher beside it (started with the configuration arguments only).
Result<platform::LauncherTarget> default_target();

// Takes the pending update (or checks for one), downloads, verifies and installs it.
// Fails with the player's sentence; returns ok only when `plan.finish` returns.
Status install_update(App& app, const Updater& updater, const InstallPlan& plan);

}  // namespace vexmoor::selfupdate
