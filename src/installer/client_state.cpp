#include "installer/client_state.hpp"

#include <algorithm>

#include "installer/digest.hpp"
#include "installer/installed_state.hpp"
#include "installer/java_runtime.hpp"
#include "installer/services.hpp"
#include "platform/platform.hpp"

namespace vexmoor::installer {
namespace {

constexpr unsigned kClientJavaFeature = 21;

Json text_or_null(const std::optional<std::string>& s) { return s ? Json(*s) : Json(nullptr); }

}  // namespace

Json to_json(const ClientState& s) {
  Json j = Json::object();
  j["installed"] = text_or_null(s.installed);
  j["remote"] = text_or_null(s.remote);
  j["upToDate"] = s.up_to_date;
  j["offline"] = s.offline;
  j["runtime"] = text_or_null(s.runtime);
  j["running"] = s.running;
  j["canPlay"] = s.can_play;
  j["message"] = text_or_null(s.message);
  j["changelog"] = text_or_null(s.changelog);
  return j;
}

ClientState client_state(const Services& services, const Result<Manifest>& fetched) {
  return client_state(services, fetched,
                      [&services](const fs::path& p) { return file_digest_blocking(services.runtime, p); });
}

ClientState client_state(const Services& services, const Result<Manifest>& fetched, const DigestFn& digest) {
  const auto& home = services.config.home;
  InstalledState installed = read_installed_state(home);
  ClientState s;
  s.installed = installed.version;
  s.running = services.work.game.running();

  std::optional<std::string> runtime_version;
  std::optional<unsigned> java_min;
  if (fetched && fetched->runtime) runtime_version = fetched->runtime->version;
  if (fetched) java_min = fetched->java_min;
  auto java = find_java(services.config, runtime_version, java_min);
  if (java) s.runtime = java->description;

  if (fetched) {
    const Manifest& m = *fetched;
    s.remote = m.version;
    if (!m.changelog.empty()) s.changelog = m.changelog;
    s.up_to_date = client_up_to_date(home, m, installed, digest) &&
                   runtime_up_to_date(home, m, installed, platform::java_executable_names());
    if (java || m.runtime) {
      s.can_play = true;
    } else {
      // The client needs Java 21 unless its manifest asks for a later one.
      const unsigned wanted = std::max(kClientJavaFeature, m.java_min.value_or(0));
      s.message = "No Java runtime found. Install Java " + std::to_string(wanted) +
                  ", or ask for a launcher build with a runtime.";
    }
    return s;
  }

  s.offline = true;
  if (s.installed && java) {
    s.can_play = true;
  } else if (s.installed) {
    s.message = "No Java runtime found.";
  } else {
    s.message = unreachable_message(fetched.error());
  }
  return s;
}

}  // namespace vexmoor::installer
