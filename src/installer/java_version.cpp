#include "installer/java_version.hpp"

#include <fstream>
#include <string>

namespace vexmoor::installer {
namespace {

std::optional<unsigned> leading_number(std::string_view text, size_t& at) {
  unsigned value = 0;
  const size_t start = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    if (value > 100000) return std::nullopt;
    value = value * 10 + static_cast<unsigned>(text[at] - '0');
    ++at;
  }
  if (at == start) return std::nullopt;
  return value;
}

}  // namespace

std::optional<unsigned> java_feature_release(std::string_view version) {
  size_t at = 0;
  auto first = leading_number(version, at);
  if (!first || *first == 0) return std::nullopt;
  // Before Java 9 the feature release came second: 1.8.0_292 is Java 8.
  if (*first == 1 && at < version.size() && version[at] == '.') {
    ++at;
    auto second = leading_number(version, at);
    if (!second || *second == 0) return std::nullopt;
    return second;
  }
  return first;
}

std::optional<unsigned> release_file_feature(const fs::path& java_home) {
  std::ifstream file(java_home / "release", std::ios::binary);
  if (!file) return std::nullopt;
  constexpr std::string_view kKey = "JAVA_VERSION=";
  std::string line;
  while (std::getline(file, line)) {
    if (!line.starts_with(kKey)) continue;
    std::string_view value(line);
    value.remove_prefix(kKey.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.remove_suffix(1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return java_feature_release(value);
  }
  return std::nullopt;
}

std::optional<unsigned> JavaVersions::feature_of(const fs::path& executable) {
  std::error_code ec;
  // /usr/bin/java is usually a link into the Java home that has the release file.
  fs::path real = fs::canonical(executable, ec);
  if (ec) return std::nullopt;
  const fs::file_time_type modified = fs::last_write_time(real, ec);
  if (ec) return std::nullopt;
  {
    std::lock_guard lock(mutex_);
    if (auto it = known_.find(real); it != known_.end() && it->second.modified == modified)
      return it->second.feature;
  }
  // bin/<name> sits directly in the Java home (also in a bundle's Contents/Home).
  auto feature = release_file_feature(real.parent_path().parent_path());
  std::lock_guard lock(mutex_);
  known_[real] = Known{modified, feature};
  return feature;
}

JavaVersions& shared_java_versions() {
  static JavaVersions versions;
  return versions;
}

}  // namespace vexmoor::installer
