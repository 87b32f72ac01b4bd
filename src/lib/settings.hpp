#pragma once
// The player's launcher choices, always normalised in memory.

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/json.hpp"
#include "base/result.hpp"

namespace vexmoor {

inline constexpr std::string_view kSettingsFileName = "launcher-v2-settings.json";
inline constexpr std::string_view kSettingsUnreadable = "The settings are not readable.";
// 1 GiB/s: above it a limit would limit nothing.
inline constexpr int64_t kMaxDownloadLimitKiB = 1'048'576;
// The page's interface sizes in percent; any other stored value reads as 100.
inline constexpr uint32_t kInterfaceSizes[] = {90, 100, 110, 125, 150};

struct Settings {
  std::string graphics = "hd";
  uint32_t memory_mb = 2048;
  std::string channel = "stable";
  bool close_on_play = false;
  std::string look = "standard";
  bool memory_raised = true;
  // The download speed limit in KiB per second; 0 for none.
  int64_t download_limit_kib = 0;
  // The page's interface size in percent, one of kInterfaceSizes.
  uint32_t interface_size = 100;

  bool operator==(const Settings&) const = default;
};

// Reads a record by the member rules: exact names, unknown members ignored,
// missing members default (a missing `memoryRaised` counts as false), and a
// wrong type, a bad `memoryMb`, a fractional `downloadLimitKiB` or `interfaceSize` or a
// repeated member makes the record unreadable. A negative or huge limit or size reads, for
// normalisation.
Result<Settings> settings_from_json(const Json& value);
// Same, from file text, so that a member given twice (at any depth) is noticed.
Result<Settings> settings_from_text(std::string_view text);

Json settings_to_json(const Settings& s);
// The file's exact bytes: two-space pretty JSON, no final line break.
std::string settings_file_text(const Settings& s);

Settings normalise(Settings s);

// The limit in bytes per second for the HTTP client; 0 for none.
uint64_t download_limit_bytes(const Settings& s);

// Load at start: default on any trouble, the one-time memory migration, then normalisation.
Settings load_settings(const std::filesystem::path& home);
// Creates the folder and writes the file; the failure is the OS's sentence.
Status save_settings(const std::filesystem::path& home, const Settings& s);

}  // namespace vexmoor
