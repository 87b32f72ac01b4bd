#include "installer/manifest.hpp"

#include <charconv>
#include <memory>

#include "base/text.hpp"
#include "installer/text_values.hpp"
#include "installer/services.hpp"
#include "platform/platform.hpp"
#include "props/properties.hpp"

namespace vexmoor::installer {
namespace {

constexpr std::string_view kPropertiesSuffix = ".properties";

std::string value_of(const props::Properties& map, const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? std::string() : trim_unicode(it->second);
}

// The charset named in a Content-Type header, lower-cased, or empty.
std::string charset_of(std::string_view content_type) {
  std::string lowered = text::ascii_lower(content_type);
  size_t at = lowered.find("charset=");
  if (at == std::string::npos) return {};
  std::string cs = lowered.substr(at + 8);
  if (size_t end = cs.find_first_of("; \t"); end != std::string::npos) cs.resize(end);
  if (cs.size() >= 2 && cs.front() == '"' && cs.back() == '"') cs = cs.substr(1, cs.size() - 2);
  return cs;
}

std::string decode_body(const http::Response& response) {
  std::string cs = charset_of(response.header("Content-Type").value_or(""));
  if (cs == "iso-8859-1" || cs == "latin1" || cs == "latin-1" || cs == "iso8859-1") {
    std::string out;
    for (unsigned char c : response.body) text::append_utf8(out, c);
    return out;
  }
  return text::utf8_lossy(response.body);
}

std::vector<std::string> mirrors_of(const props::Properties& map, const std::string& key) {
  std::vector<std::string> out;
  for (int n = 2;; ++n) {
    std::string url = value_of(map, key + "." + std::to_string(n));
    if (url.empty()) return out;
    out.push_back(std::move(url));
  }
}

std::optional<uint64_t> size_of(const props::Properties& map, const std::string& key) {
  const std::string text = value_of(map, key);
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A feature release number such as 21; 0 would ask for nothing.
std::optional<unsigned> java_min_of(const props::Properties& map) {
  auto value = size_of(map, "java.min");
  if (!value || *value == 0 || *value > 1000) return std::nullopt;
  return static_cast<unsigned>(*value);
}

}  // namespace

Result<Manifest> parse_manifest(std::string_view text, std::string_view platform) {
  props::Properties map = props::read(text);
  Manifest m;
  m.version = value_of(map, "version");
  m.url = value_of(map, "url");
  if (m.version.empty() || m.url.empty()) return fail(std::string(kManifestIncomplete));
  m.sha256 = text::ascii_lower(value_of(map, "sha256"));
  m.changelog = value_of(map, "changelog");
  m.mirrors = mirrors_of(map, "url");
  m.size = size_of(map, "size");
  m.java_min = java_min_of(map);
  const std::string prefix = "runtime." + std::string(platform);
  if (std::string runtime_url = value_of(map, prefix + ".url"); !runtime_url.empty()) {
    m.runtime = RuntimeRelease{value_of(map, "runtime.version"), std::move(runtime_url),
                               value_of(map, prefix + ".sha256"), mirrors_of(map, prefix + ".url"),
                               size_of(map, prefix + ".size")};
  }
  return m;
}

std::optional<std::string> beta_manifest_url(std::string_view url) {
  if (!url.ends_with(kPropertiesSuffix)) return std::nullopt;
  return std::string(url.substr(0, url.size() - kPropertiesSuffix.size())) + "-beta.properties";
}

std::string with_cache_buster(std::string_view url, std::chrono::system_clock::time_point now) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  if (ms < 0) ms = 0;
  std::string out(url);
  out += url.find('?') == std::string_view::npos ? '?' : '&';
  out += "t=" + std::to_string(ms);
  return out;
}

namespace {

http::Request manifest_request(const std::string& url) {
  http::Request request;
  request.url = with_cache_buster(url, std::chrono::system_clock::now());
  request.headers = {{"Cache-Control", "no-cache"}, {"Pragma", "no-cache"}};
  return request;
}

Result<Manifest> manifest_of(const Result<http::Response>& response, std::string_view platform) {
  if (!response) return fail("Couldn't reach the update server (" + response.error() + ").");
  if (response->status < 200 || response->status > 299)
    return fail("Manifest returned HTTP " + std::to_string(response->status));
  if (!response->complete) return fail(response->transfer_error);
  return parse_manifest(decode_body(*response), platform);
}

Result<std::shared_ptr<http::Client>> manifest_client(const http::ClientSettings& settings) {
  auto client = http::Client::build(settings);
  if (!client) return fail("Couldn't reach the update server (" + client.error() + ").");
  return client;
}

// The first address to ask, and whether the stable one is asked after it fails.
struct ManifestPlan {
  std::string first;
  std::string stable;
  bool fall_back = false;
};

ManifestPlan plan_for(const Services& services) {
  const std::string& configured = services.config.manifest_url;
  const bool beta = services.settings.get().channel == "beta";
  auto beta_url = beta ? beta_manifest_url(configured) : std::nullopt;
  return {beta_url.value_or(configured), configured, beta};
}

}  // namespace

Result<Manifest> fetch_manifest_from(const std::string& url, const http::ClientSettings& settings,
                                     std::string_view platform) {
  auto client = manifest_client(settings);
  if (!client) return fail(client.error());
  return manifest_of((*client)->send(manifest_request(url)), platform);
}

void fetch_manifest_from_async(const std::string& url, const http::ClientSettings& settings,
                               std::string_view platform, ManifestDone done) {
  auto client = manifest_client(settings);
  if (!client) return done(fail(client.error()));
  (*client)->start(manifest_request(url), {},
                   [platform = std::string(platform), done = std::move(done)](Result<http::Response> response) {
                     done(manifest_of(response, platform));
                   });
}

std::string unreachable_message(std::string_view fetch_failure) {
  std::string message(fetch_failure);
  if (!fetch_failure.starts_with(kServerUnreachable)) message.insert(0, "Couldn't reach the update server. ");
  return message;
}

Result<Manifest> fetch_manifest(const Services& services) {
  const ManifestPlan plan = plan_for(services);
  const http::ClientSettings& settings = services.manifest_client;
  const auto platform = platform::kPlatformName;

  auto first = fetch_manifest_from(plan.first, settings, platform);
  if (first || !plan.fall_back) return first;
  auto second = fetch_manifest_from(plan.stable, settings, platform);
  if (second) return second;
  return first;
}

void fetch_manifest_async(const Services& services, ManifestDone done) {
  const ManifestPlan plan = plan_for(services);
  const http::ClientSettings settings = services.manifest_client;
  const auto platform = platform::kPlatformName;

  fetch_manifest_from_async(
      plan.first, settings, platform,
      [plan, settings, platform, done = std::move(done)](Result<Manifest> first) {
        if (first || !plan.fall_back) return done(std::move(first));
        fetch_manifest_from_async(plan.stable, settings, platform,
                                  [first = std::move(first), done](Result<Manifest> second) {
                                    done(second ? std::move(second) : first);
                                  });
      });
}

}  // namespace vexmoor::installer
