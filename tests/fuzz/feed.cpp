// The launcher update feed (the feed override address, NUL, the feed document): an update
// is offered only when its version is a higher semantic version than the running one,
// and comes with a package address and a signature.

#include "lib/config.hpp"
#include "platform/platform.hpp"
#include "selfupdate/feed.hpp"
#include "selfupdate/version.hpp"
#include "support.hpp"

using namespace vexmoor;
namespace su = selfupdate;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto parts = fuzz::split(fuzz::as_text(data, size), '\0', 2);

  LauncherConfig config;
  config.launcher_feed = std::string(parts[0]);
  auto url = su::feed_url(config, "https://vexmoor.net/downloads/launcher/latest.json");
  FUZZ_CHECK(url ? *url == parts[0] : url.error().starts_with("bad vexmoor.launcherfeed: "));

  constexpr std::string_view kRunning = "2.0.34";
  auto feed = su::parse_feed(parts[1], platform::kPlatformName, kRunning);
  if (!feed || !*feed) return 0;
  const su::PendingUpdate& update = **feed;
  auto offered = su::parse_version(update.version);
  FUZZ_CHECK(offered);
  FUZZ_CHECK(su::compare(*offered, *su::parse_version(kRunning)) > 0);
  FUZZ_CHECK(su::compare(*offered, *offered) == 0);
  // Version order is a strict order: the running one is lower, never also higher.
  FUZZ_CHECK(su::compare(*su::parse_version(kRunning), *offered) < 0);
  return 0;
}
