/*
 * Keeps the record of what is installed and decides whether client and runtime match the manifest.
 * The reader turns the properties file into optional fields, and the two checks compare those
 * fields with the manifest. The client check may also fill in a missing digest and save the
 * record.
 */
#include "installer/installed_state.hpp"

#include "base/files.hpp"
#include "base/text.hpp"
#include "installer/java_runtime.hpp"
#include "installer/layout.hpp"
#include "installer/text_values.hpp"
#include "props/properties.hpp"

namespace vexmoor::installer {
namespace {

std::optional<std::string> non_empty(std::string s) {
  if (s.empty()) return std::nullopt;
  return s;
}

// A key that is absent and one whose value is blank after trimming both read as nothing.
std::optional<std::string> field(const props::Properties& map, const std::string& key) {
  auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  return non_empty(trim_unicode(it->second));
}

}  // namespace

InstalledState read_installed_state(const fs::path& home) {
  props::Properties map = props::read_file(installed_state_path(home));
  InstalledState state;
  std::error_code ec;
  // Only the version depends on the jar. A digest may remain without it, but the client check
  // stops at the missing version before using that digest.
  if (fs::is_regular_file(client_jar_path(home), ec)) state.version = field(map, "version");
  if (auto sha = field(map, "sha256")) state.sha256 = text::ascii_lower(*sha);
  state.runtime_version = field(map, "runtime.version");
  return state;
}

Status write_installed_state(const fs::path& home, const InstalledState& state) {
  // The map starts empty, so an unset field loses its line in the file.
  props::Properties map;
  if (state.version) map["version"] = *state.version;
  if (state.sha256) map["sha256"] = *state.sha256;
  if (state.runtime_version) map["runtime.version"] = *state.runtime_version;
  if (auto made = files::create_directories(home); !made) return made;
  return files::write_atomic(installed_state_path(home), props::write(kInstalledStateHeader, map));
}

bool client_up_to_date(const fs::path& home, const Manifest& manifest, InstalledState& state,
                       const DigestFn& digest) {
  if (!state.version || *state.version != manifest.version) return false;
  if (manifest.sha256.empty()) return true;
  if (!state.sha256) {
    auto computed = digest(client_jar_path(home));
    // A jar that cannot be hashed counts as outdated.
    if (!computed) return false;
    // The caller's state is updated too. A failed save is ignored because it costs only another
    // hashing next time.
    state.sha256 = *computed;
    (void)write_installed_state(home, state);
  }
  // An exact comparison: the manifest's digest has to be in lower case to match.
  return *state.sha256 == manifest.sha256;
}

bool runtime_up_to_date(const fs::path& home, const Manifest& manifest, const InstalledState& state,
                        const std::vector<std::string>& java_names) {
  if (!manifest.runtime) return true;
  if (!state.runtime_version || *state.runtime_version != manifest.runtime->version) return false;
  return installed_runtime(home, manifest.runtime->version, java_names).has_value();
}

}  // namespace vexmoor::installer
