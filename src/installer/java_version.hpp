#pragma once
// Which Java release an executable belongs to, told from the "release" file that JDK and
// JRE builds carry beside their "bin" folder (JAVA_VERSION="17.0.2"). Reading a small
// file needs no process, so a search that passes many candidates stays cheap.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

namespace vexmoor::installer {

namespace fs = std::filesystem;

// The feature release of a Java version text: "17.0.2" and "17" give 17, "21-ea" and
// "25+36" their leading number, the old form "1.8.0_292" gives 8. Nothing for other text.
std::optional<unsigned> java_feature_release(std::string_view version);

// JAVA_VERSION of the "release" file of a Java home; nothing without one.
std::optional<unsigned> release_file_feature(const fs::path& java_home);

// Versions read once per executable, kept in memory for the process's life and read
// again when the executable's modification time changes (a Java updated in place).
class JavaVersions {
 public:
  // The feature release of the Java that `executable` (bin/<name>, links followed)
  // starts, or nothing when that cannot be told.
  std::optional<unsigned> feature_of(const fs::path& executable);

 private:
  struct Known {
    fs::file_time_type modified;
    std::optional<unsigned> feature;
  };
  std::mutex mutex_;
  std::map<fs::path, Known> known_;
};

// The one the launcher's searches share.
JavaVersions& shared_java_versions();

}  // namespace vexmoor::installer
