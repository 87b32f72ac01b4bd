#pragma once
// What the launcher believes it has installed ("installed.properties"), and whether
// that matches the manifest.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "installer/manifest.hpp"

namespace vexmoor::installer {

namespace fs = std::filesystem;

struct InstalledState {
  std::optional<std::string> version;
  std::optional<std::string> sha256;  // lower case
  std::optional<std::string> runtime_version;

  bool operator==(const InstalledState&) const = default;
};

inline constexpr std::string_view kInstalledStateHeader = "Vexmoor launcher - installed client version";

// Never fails: a missing or unreadable file is the empty state, and a version
// without the client jar beside it counts as nothing installed.
InstalledState read_installed_state(const fs::path& home);

// Creates the home if needed and rewrites the file; the failure is the system's sentence.
Status write_installed_state(const fs::path& home, const InstalledState& state);

// How a check gets the digest of the installed jar (on a blocking thread in the app).
using DigestFn = std::function<Result<std::string>(const fs::path&)>;

// The installed version equals the manifest's and, when the manifest has a digest,
// so does the jar's. A missing recorded digest is computed now and written back.
bool client_up_to_date(const fs::path& home, const Manifest& manifest, InstalledState& state,
                       const DigestFn& digest);

// Current when the manifest offers no runtime, or the recorded runtime version is
// the manifest's and its folder holds a Java executable (one of `java_names`).
bool runtime_up_to_date(const fs::path& home, const Manifest& manifest, const InstalledState& state,
                        const std::vector<std::string>& java_names);

}  // namespace vexmoor::installer
