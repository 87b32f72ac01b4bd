#pragma once
// The answer of `launcher_update_check`.

#include "base/json.hpp"
#include "lib/app.hpp"
#include "selfupdate/updater.hpp"

namespace vexmoor::selfupdate {

inline constexpr std::string_view kCheckFailed = "Couldn't check for launcher updates.";

// Never fails: a failed check answers "available" false with the generic error.
// A found update becomes the pending one; finding none leaves an earlier one pending.
Json check_for_update(App& app, const Result<Updater>& updater);

}  // namespace vexmoor::selfupdate
