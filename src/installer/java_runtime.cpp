#include "installer/java_runtime.hpp"

#include <algorithm>

#include "base/utf8_path.hpp"
#include "installer/java_version.hpp"
#include "installer/layout.hpp"
#include "lib/config.hpp"
#include "platform/environment.hpp"
#include "platform/platform.hpp"

namespace vexmoor::installer {
namespace {

bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Folders directly inside the runtime root other than the first generation's,
// highest name first.
std::vector<std::string> other_runtime_folders(const fs::path& root) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(root, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (!it->is_directory(kind)) continue;
    std::string name = files::utf8_of(it->path().filename());
    if (name != kLegacyRuntimeName) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), std::greater<>());
  return names;
}

}  // namespace

std::optional<fs::path> probe_java_home(const fs::path& folder, const std::vector<std::string>& names) {
  for (const fs::path& bin : {folder / "bin", folder / "Contents" / "Home" / "bin"}) {
    for (const auto& name : names) {
      fs::path candidate = bin / files::path_from_utf8(name);
      if (is_file(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

std::optional<fs::path> installed_runtime(const fs::path& home, std::string_view version,
                                          const std::vector<std::string>& names) {
  if (version.empty()) return std::nullopt;
  return probe_java_home(runtime_folder(home, version), names);
}

std::vector<std::string> split_path_list(std::string_view value, char separator) {
  std::vector<std::string> out;
  const bool quotes = separator == ';';
  std::string current;
  bool quoted = false;
  for (char c : value) {
    if (quotes && c == '"') {
      quoted = !quoted;
    } else if (c == separator && !quoted) {
      out.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  out.push_back(std::move(current));
  return out;
}

std::optional<JavaRuntime> find_java(const JavaSearch& s) {
  JavaVersions& versions = s.versions ? *s.versions : shared_java_versions();
  // A Java too old for the client is no runtime for it: the search goes on past it.
  auto fits = [&](const fs::path& exe) {
    if (!s.min_feature) return true;
    auto feature = versions.feature_of(exe);
    return !feature || *feature >= *s.min_feature;
  };
  auto found = [&](std::optional<fs::path> path, std::string description) -> std::optional<JavaRuntime> {
    if (!path || !fits(*path)) return std::nullopt;
    return JavaRuntime{std::move(*path), std::move(description)};
  };
  auto file = [&](const fs::path& p) { return is_file(p) ? std::optional<fs::path>(p) : std::nullopt; };

  if (s.configured && !s.configured->empty()) {
    const fs::path& c = *s.configured;
    std::string description = "configured (" + files::utf8_of(c) + ")";
    if (auto r = found(is_file(c) ? file(c) : probe_java_home(c, s.names), description)) return r;
  }
  if (s.manifest_version && !s.manifest_version->empty()) {
    if (auto r = found(installed_runtime(s.home, *s.manifest_version, s.names),
                       "Vexmoor runtime " + *s.manifest_version))
      return r;
  }
  const fs::path root = runtime_root(s.home);
  for (const auto& name : other_runtime_folders(root))
    if (auto r = found(probe_java_home(root / files::path_from_utf8(name), s.names), "Vexmoor runtime"))
      return r;
  if (auto r = found(probe_java_home(root / kLegacyRuntimeName, s.names),
                     "Vexmoor runtime (from launcher 1)"))
    return r;
  for (const auto& base : {s.local_data, s.program_files}) {
    if (!base) continue;
    if (auto r = found(probe_java_home(*base / "Vexmoor" / "runtime", s.names), "launcher 1 runtime"))
      return r;
  }
  if (s.java_home && !s.java_home->empty()) {
    if (auto r = found(probe_java_home(files::path_from_utf8(*s.java_home), s.names),
                       "JAVA_HOME (" + *s.java_home + ")"))
      return r;
  }
  if (s.path) {
    for (const auto& dir : split_path_list(*s.path, s.path_separator)) {
      if (dir.empty()) continue;
      for (const auto& name : s.names)
        if (auto r = found(file(files::path_from_utf8(dir) / files::path_from_utf8(name)), "system Java"))
          return r;
    }
  }
  return std::nullopt;
}

JavaSearch java_search_for(const LauncherConfig& config, std::optional<std::string> manifest_version,
                           std::optional<unsigned> min_feature) {
  JavaSearch s;
  s.home = config.home;
  s.configured = config.java;
  s.manifest_version = std::move(manifest_version);
  s.names = platform::java_executable_names();
  s.local_data = platform::local_data_folder();
  s.program_files = platform::program_files_folder();
  s.java_home = platform::environment_value("JAVA_HOME");
  s.path = platform::environment_value("PATH");
  s.path_separator = platform::kPathListSeparator;
  s.min_feature = min_feature;
  return s;
}

std::optional<JavaRuntime> find_java(const LauncherConfig& config, std::optional<std::string> manifest_version,
                                     std::optional<unsigned> min_feature) {
  return find_java(java_search_for(config, std::move(manifest_version), min_feature));
}

}  // namespace vexmoor::installer
