#include "selfupdate/updater.hpp"

#include "platform/platform.hpp"
#include "selfupdate/feed.hpp"

#ifndef VEXMOOR_UPDATE_ENDPOINT
#define VEXMOOR_UPDATE_ENDPOINT "https://vexmoor.net/downloads/launcher/latest.json"
#endif
#ifndef VEXMOOR_UPDATE_PUBKEY
#define VEXMOOR_UPDATE_PUBKEY ""
#endif

namespace vexmoor::selfupdate {

std::string_view configured_endpoint() {
  return VEXMOOR_UPDATE_ENDPOINT;
}
std::string_view configured_public_key() {
  return VEXMOOR_UPDATE_PUBKEY;
}

Result<Updater> Updater::build(const LauncherConfig& config,
                               std::optional<std::string> public_key) {
  auto url = selfupdate::feed_url(config, configured_endpoint());
  if (!url) return fail(url.error());
  auto client = http::Client::build({.user_agent = std::string(kUserAgent),
                                     .connect_timeout = kRequestLimit,
                                     .total_timeout = kRequestLimit,
                                     .read_timeout = std::chrono::seconds(0),
                                     .buffer_size = 512 * 1024});
  if (!client) return fail(client.error());
  http::ClientSettings package_client = (*client)->settings();
  package_client.total_timeout = std::chrono::milliseconds(0);
  package_client.read_timeout = kSilenceLimit;
  return Updater{std::move(*url), public_key.value_or(std::string(configured_public_key())),
                 std::move(*client), std::move(package_client)};
}

Result<std::optional<PendingUpdate>> Updater::check(std::string_view current) const {
  auto response =
      client->send({.url = feed_url, .headers = {{"Accept", "application/json"}}, .body = {}});
  if (!response && response.error() == http::kAnswerTooLarge) return fail(response.error());
  if (!response) return fail("Couldn't reach the launcher update feed: " + response.error());
  if (response->status < 200 || response->status > 299) {
    std::string status = std::to_string(response->status);
    if (!response->reason.empty()) status += " " + response->reason;
    return fail("Feed request failed with status: " + status);
  }
  if (!response->complete)
    return fail("The launcher update feed was cut off: " + response->transfer_error);
  return parse_feed(response->body, platform::kPlatformName, current);
}

}  // namespace vexmoor::selfupdate
