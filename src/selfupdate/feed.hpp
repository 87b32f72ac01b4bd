#pragma once
// The launcher update feed: where it is, what it says, and whether it offers something newer.

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "lib/config.hpp"
#include "selfupdate/services.hpp"

namespace vexmoor::selfupdate {

// The feed address: the `vexmoor.launcherfeed` override when set, else `endpoint`.
// Fails with "bad vexmoor.launcherfeed: " and the URL parser's reason.
Result<std::string> feed_url(const LauncherConfig& config, std::string_view endpoint);

// Reads a feed document. Nothing when its version is not higher than `current`;
// otherwise the update with the package for `platform` (from "platforms", else the
// top-level "url" and "signature").
Result<std::optional<PendingUpdate>> parse_feed(std::string_view body, std::string_view platform,
                                                std::string_view current);

}  // namespace vexmoor::selfupdate
