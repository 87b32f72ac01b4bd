#pragma once
// Semantic versions as the update feed writes them ("2.1.0", "2.1.0-beta.2+build.7").

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexmoor::selfupdate {

struct Version {
  uint64_t major = 0;
  uint64_t minor = 0;
  uint64_t patch = 0;
  // Dot-separated pre-release identifiers; empty for a release.
  std::vector<std::string> pre;
  // Build metadata plays no part in ordering.
  std::string build;
};

// Nothing when `text` is not a semantic version (no leading "v", no missing parts,
// no leading zeros in numbers).
std::optional<Version> parse_version(std::string_view text);

// Precedence: numbers first, then a release above its pre-releases, then the
// pre-release identifiers one by one (numeric below alphanumeric, fewer below more).
std::strong_ordering compare(const Version& a, const Version& b);

}  // namespace vexmoor::selfupdate
