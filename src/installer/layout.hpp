#pragma once
// Where the launcher keeps the client and its runtimes inside the launcher home.

#include <filesystem>
#include <string>
#include <string_view>

namespace vexmoor::installer {

namespace fs = std::filesystem;

inline constexpr std::string_view kClientJarName = "orvel-client.jar";
inline constexpr std::string_view kInstalledStateName = "installed.properties";
inline constexpr std::string_view kRuntimeFolderName = "runtime";
// The runtime left behind by the launcher's first generation.
inline constexpr std::string_view kLegacyRuntimeName = "v1";
inline constexpr std::string_view kPartialSuffix = ".download";
inline constexpr std::string_view kStagingSuffix = ".tmp";

inline fs::path client_jar_path(const fs::path& home) { return home / kClientJarName; }
inline fs::path installed_state_path(const fs::path& home) { return home / kInstalledStateName; }
inline fs::path runtime_root(const fs::path& home) { return home / kRuntimeFolderName; }

// A runtime version as a single folder name: every character other than an ASCII
// letter, digit, "-", "." or "_" becomes "_" ("21.0.5+11" -> "21.0.5_11"). A name
// made only of dots, or an empty one, would name the runtime folder itself or its
// parent, so its dots become "_" too and an empty version becomes "_".
std::string folder_safe_name(std::string_view version);

// The folder an installed runtime of `version` lives in, and its archive while it is fetched.
fs::path runtime_folder(const fs::path& home, std::string_view version);
fs::path runtime_archive_path(const fs::path& home, std::string_view version);

}  // namespace vexmoor::installer
