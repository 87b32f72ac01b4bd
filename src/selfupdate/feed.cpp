#include "selfupdate/feed.hpp"

#include <curl/curl.h>

#include "selfupdate/version.hpp"

namespace vexmoor::selfupdate {
namespace {

// Nothing when libcurl's URL parser accepts `url`, else its reason.
std::optional<std::string> url_problem(const std::string& url) {
  CURLU* handle = curl_url();
  if (!handle) return "out of memory";
  CURLUcode rc = curl_url_set(handle, CURLUPART_URL, url.c_str(), 0);
  curl_url_cleanup(handle);
  if (rc == CURLUE_OK) return std::nullopt;
  return std::string(curl_url_strerror(rc));
}

std::optional<std::string> text_member(const Json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

Result<std::string> feed_url(const LauncherConfig& config, std::string_view endpoint) {
  if (!config.launcher_feed) return std::string(endpoint);
  if (auto problem = url_problem(*config.launcher_feed))
    return fail("bad vexmoor.launcherfeed: " + *problem);
  return *config.launcher_feed;
}

Result<std::optional<PendingUpdate>> parse_feed(std::string_view body, std::string_view platform,
                                                std::string_view current) {
  Json feed = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (feed.is_discarded() || !feed.is_object())
    return fail("The launcher update feed is not a JSON object.");
  auto version_text = text_member(feed, "version");
  if (!version_text) return fail("The launcher update feed has no \"version\".");
  auto offered = parse_version(*version_text);
  if (!offered)
    return fail("The launcher update feed's version \"" + *version_text +
                "\" is not a semantic version.");
  auto running = parse_version(current);
  if (!running) return fail("This launcher's own version is not a semantic version.");
  if (compare(*offered, *running) <= 0) return std::optional<PendingUpdate>();

  const Json* package = &feed;
  if (auto platforms = feed.find("platforms"); platforms != feed.end() && platforms->is_object()) {
    auto entry = platforms->find(std::string(platform));
    if (entry == platforms->end() || !entry->is_object())
      return fail("The launcher update feed has no package for " + std::string(platform) + ".");
    package = &*entry;
  }
  auto url = text_member(*package, "url");
  auto signature = text_member(*package, "signature");
  if (!url || !signature)
    return fail("The launcher update feed has no package for " + std::string(platform) + ".");

  PendingUpdate update;
  update.version = *version_text;
  update.notes = text_member(feed, "notes").value_or("");
  update.date = text_member(feed, "pub_date").value_or("");
  update.url = *url;
  update.signature = *signature;
  return std::optional<PendingUpdate>(std::move(update));
}

}  // namespace vexmoor::selfupdate
