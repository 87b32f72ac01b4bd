#pragma once
// Which Java executable play uses, found in a fixed order, and how it is described
// to the player.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexmoor {
struct LauncherConfig;
}

namespace vexmoor::installer {

namespace fs = std::filesystem;

class JavaVersions;

struct JavaRuntime {
  fs::path path;
  std::string description;

  bool operator==(const JavaRuntime&) const = default;
};

// A folder with bin/<name> (or Contents/Home/bin/<name>, as macOS-style bundles
// have it) for one of `names`, tried in order; the executable's path.
std::optional<fs::path> probe_java_home(const fs::path& folder, const std::vector<std::string>& names);

// The Java executable of the runtime installed for `version`; nothing for an empty version.
std::optional<fs::path> installed_runtime(const fs::path& home, std::string_view version,
                                          const std::vector<std::string>& names);

// Splits a PATH-like value. With ";" as separator, double quotes protect separators
// and are removed, as Windows reads its PATH.
std::vector<std::string> split_path_list(std::string_view value, char separator);

// Everything the search looks at, so that tests can describe any machine.
struct JavaSearch {
  fs::path home;
  std::optional<fs::path> configured;        // vexmoor.java
  std::optional<std::string> manifest_version;  // the manifest's runtime version
  std::vector<std::string> names;            // executable names, preferred first
  std::optional<fs::path> local_data;        // per-user application data
  std::optional<fs::path> program_files;
  std::optional<std::string> java_home;      // JAVA_HOME
  std::optional<std::string> path;           // PATH
  char path_separator = ':';
  // The oldest Java feature release the client runs on (the manifest's "java.min"):
  // a Java known to be older is passed over; one whose version cannot be told is kept.
  std::optional<unsigned> min_feature;
  JavaVersions* versions = nullptr;  // nullptr: the shared one
};

std::optional<JavaRuntime> find_java(const JavaSearch& search);

// The search as this machine and this launcher are set up.
JavaSearch java_search_for(const LauncherConfig& config, std::optional<std::string> manifest_version,
                           std::optional<unsigned> min_feature = std::nullopt);
std::optional<JavaRuntime> find_java(const LauncherConfig& config, std::optional<std::string> manifest_version,
                                     std::optional<unsigned> min_feature = std::nullopt);

}  // namespace vexmoor::installer
