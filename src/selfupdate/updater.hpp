#pragma once
// What both commands build first: the feed address, the signing key, an HTTP client
// for the feed whose time limit covers the whole request, and the settings of the
// package download, which is limited by silence instead: a package on a slow line
// takes as long as it takes, while a connection that brings nothing ends the attempt.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "lib/config.hpp"
#include "lib/http.hpp"
#include "selfupdate/services.hpp"

namespace vexmoor::selfupdate {

inline constexpr std::chrono::seconds kRequestLimit{30};
// How long the package download may bring no byte at all.
inline constexpr std::chrono::seconds kSilenceLimit{30};

// The build's own feed address and signing key (base64 of a minisign public key file).
std::string_view configured_endpoint();
std::string_view configured_public_key();

struct Updater {
  std::string feed_url;
  std::string public_key;
  std::shared_ptr<http::Client> client;
  // The package download's own client settings; tests shorten its silence limit.
  http::ClientSettings package_client;

  // `public_key` defaults to the build's key; tests pass one made for them.
  static Result<Updater> build(const LauncherConfig& config,
                               std::optional<std::string> public_key = std::nullopt);

  // Fetches the feed: nothing when it offers no version above `current`.
  Result<std::optional<PendingUpdate>> check(std::string_view current) const;
};

}  // namespace vexmoor::selfupdate
