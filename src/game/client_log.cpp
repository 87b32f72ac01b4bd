#include "game/client_log.hpp"

#include <cstdio>

#include "base/durable.hpp"
#include "platform/platform.hpp"

namespace vexmoor::game {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long days_from_civil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Local time minus UTC at `when`, in seconds: the local fields read as if they were UTC.
long long utc_offset(const std::tm& local, std::time_t when) {
  const long long as_utc =
      days_from_civil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday)) *
          86400 +
      local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
  return as_utc - static_cast<long long>(when);
}

}  // namespace

std::string log_separator(std::time_t when) {
  const std::tm t = platform::local_time(when);
  const long long offset = utc_offset(t, when);
  const long long minutes = (offset < 0 ? -offset : offset) / 60;
  char line[96];
  std::snprintf(line, sizeof line,
                "=== Game started %04d-%02d-%02d %02d:%02d:%02d %c%02lld:%02lld ===\n",
                t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return line;
}

Result<platform::LogFile> open_client_log(const std::filesystem::path& home, std::time_t now) {
  const auto path = home / kLogFileName;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // A game still writing to it goes on writing into the old copy.
  if (!ec && size >= kLogRotateBytes) (void)files::make_current(path, home / kOldLogFileName);
  auto log = platform::LogFile::open(path, platform::LogFile::Start::append);
  if (!log) return log;
  if (Status written = log->write(log_separator(now)); !written) return fail(written.error());
  return log;
}

}  // namespace vexmoor::game
