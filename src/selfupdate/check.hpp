#pragma once
// The answer of `launcher_update_check`.

#include "base/json.hpp"
#include "selfupdate/install_origin.hpp"
#include "selfupdate/services.hpp"
#include "selfupdate/updater.hpp"

namespace vexmoor::selfupdate {

inline constexpr std::string_view kCheckFailed = "Couldn't check for launcher updates.";

// Never fails: a failed check answers "available" false with the generic error.
// A found update becomes the pending one; finding none leaves an earlier one pending.
// A self-updating build without a usable update key could never install what it found:
// it answers "available" false with the key's sentence as the error, and asks no feed.
// "packageManager" tells the page that the package manager, not the launcher, installs it.
Json check_for_update(Updates& updates, const Result<Updater>& updater,
                      InstallOrigin origin = InstallOrigin::self_updating);

}  // namespace vexmoor::selfupdate
