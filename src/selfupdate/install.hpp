#pragma once
// Downloads the pending launcher update with the resumable download, checks its
// signature as it arrives and hands it to the platform's installer, which puts it in
// place and starts it.

#include <functional>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "installer/download.hpp"
#include "platform/self_install.hpp"
#include "selfupdate/install_origin.hpp"
#include "selfupdate/services.hpp"
#include "selfupdate/updater.hpp"

namespace vexmoor::selfupdate {

struct InstallPlan {
  platform::LauncherTarget target;
  platform::StartWhen start = platform::StartWhen::after_exit;
  // Runs once the new launcher is in place and started (given its process id);
  // the launcher ends here.
  std::function<void(int pid)> finish;
  // A package-managed launcher is never replaced: a found update fails with that sentence.
  InstallOrigin origin = InstallOrigin::self_updating;
};

// The launcher to replace for this process: itself, or from vexmoor-cli the
// vexmoor-launcher beside it (started with the configuration arguments only).
Result<platform::LauncherTarget> default_target();

// Takes the pending update (or checks for one), downloads, verifies and installs it.
// Events: "download" reports of the "launcher" task as the package arrives, then one
// final "install" once it is complete. Fails with the player's sentence, leaving
// nothing beside the launcher but the bytes of a cut-off download, which the next
// install of the same offer resumes; returns ok only when `plan.finish` returns.
Status install_update(const Services& services, const Updater& updater, const InstallPlan& plan,
                      const installer::DownloadOptions& options = {});

}  // namespace vexmoor::selfupdate
