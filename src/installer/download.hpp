#pragma once
// The resumable, verified download of the client jar and the runtime archive: the
// bytes stream into a partial file beside the destination, an interrupted transfer
// resumes with a range request, and the file moves into place only once its digest
// matches, so the destination is always the old file or a complete new one.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "installer/progress.hpp"
#include "lib/http.hpp"

namespace vexmoor {
struct App;
}

namespace vexmoor::installer {

namespace fs = std::filesystem;

inline constexpr int kDownloadAttempts = 4;
inline constexpr std::chrono::milliseconds kProgressInterval{100};
inline constexpr std::string_view kDigestMismatch =
    "Downloaded file failed the integrity check (sha256 mismatch).";
inline constexpr std::string_view kFileInUse = "Close the game client first, then press Update.";

struct DownloadJob {
  std::string url;
  fs::path destination;
  // Hex SHA-256 in either case; empty for no check.
  std::string expected_sha256;
  // Names the file to the player: "the Java runtime", "client 1.4.2".
  std::string label;
};

struct DownloadOptions {
  // The pause before a retry; the app's timer when empty.
  std::function<void(std::chrono::milliseconds)> wait;
};

// The download's own client: no limit on the whole transfer, but a read that
// brings nothing for 60 seconds ends the attempt.
http::ClientSettings download_client_settings();

// The destination with ".download" appended to its last component.
fs::path partial_path(const fs::path& destination);

// The pause before attempt number `attempt` (1-based): none, then 2, 4 and 8 seconds.
std::chrono::milliseconds retry_pause(int attempt);

// The player's sentence for a refused rename into place (`err` is the system's code).
std::string install_failure(int err, std::string_view label);

Status download_file(App& app, const DownloadJob& job, const ProgressSink& progress,
                     const DownloadOptions& options = {});

}  // namespace vexmoor::installer
