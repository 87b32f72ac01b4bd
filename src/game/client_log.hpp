#pragma once
// The game's log in the launcher home: each game's output follows the last one's after a
// line with its start time, so a game still running keeps what it wrote; a log grown
// large becomes the one old copy when the next game starts.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "platform/process.hpp"

namespace vexmoor::game {

inline constexpr std::string_view kLogFileName = "client.log";
inline constexpr std::string_view kOldLogFileName = "client.log.1";
// Looked at when a game starts only: a game that writes a lot can take its log beyond
// this until the next start.
inline constexpr std::uintmax_t kLogRotateBytes = 10 * 1024 * 1024;

// "=== Game started 2027-01-05 00:20:11 +01:00 ===" and a line break, in local time.
std::string log_separator(std::time_t when);

// Opens "client.log" of `home` for the next game: first moved over the old copy when it
// holds kLogRotateBytes or more (a failed move keeps it and appends), then opened to
// append, then the separator. The failure is the system's sentence.
Result<platform::LogFile> open_client_log(const std::filesystem::path& home,
                                          std::time_t now = std::time(nullptr));

}  // namespace vexmoor::game
