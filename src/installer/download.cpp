#include "installer/download.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>

#include "base/files.hpp"
#include "installer/digest.hpp"
#include "installer/layout.hpp"
#include "lib/app.hpp"
#include "platform/platform.hpp"

namespace vexmoor::installer {
namespace {

constexpr size_t kReceiveBuffer = 512 * 1024;

class File {
 public:
  File() = default;
  ~File() { close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool open(const fs::path& path, int flags) {
    fd_ = ::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC, 0644);
    return fd_ >= 0;
  }
  bool is_open() const { return fd_ >= 0; }
  Status write(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return fail(files::os_error(errno));
      }
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return ok();
  }
  Status close() {
    if (fd_ < 0) return ok();
    int rc = ::close(std::exchange(fd_, -1));
    if (rc != 0) return fail(files::os_error(errno));
    return ok();
  }

 private:
  int fd_ = -1;
};

std::optional<uint64_t> content_length(const http::Response& head) {
  auto value = head.header("Content-Length");
  if (!value || value->empty()) return std::nullopt;
  uint64_t n = 0;
  auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), n);
  if (ec != std::errc() || end != value->data() + value->size()) return std::nullopt;
  return n;
}

uint64_t file_size_or_zero(const fs::path& p) {
  std::error_code ec;
  auto size = fs::file_size(p, ec);
  return ec ? 0 : size;
}

// How one attempt ended.
struct Outcome {
  enum Kind { retry, fatal, complete } kind;
  std::string message;
  // For a complete transfer with a digest to check: the digest of the whole partial file.
  std::string digest;
};

class Download {
 public:
  Download(App& app, const DownloadJob& job, const ProgressSink& progress, const http::Client& client)
      : app_(app), job_(job), progress_(progress), client_(client), partial_(partial_path(job.destination)),
        check_(!job.expected_sha256.empty()) {}

  Status run(const std::function<void(std::chrono::milliseconds)>& wait) {
    std::string last_failure;
    for (int attempt = 1; attempt <= kDownloadAttempts; ++attempt) {
      if (attempt > 1) wait(retry_pause(attempt));
      Outcome outcome = attempt_once();
      if (outcome.kind == Outcome::fatal) return fail(outcome.message);
      if (outcome.kind == Outcome::retry) {
        last_failure = std::move(outcome.message);
        continue;
      }
      report({.task = std::string(kClientTask), .phase = "verify", .file = job_.label,
              .message = "Checking " + job_.label + "..."});
      if (check_ && !digests_match(outcome.digest, job_.expected_sha256)) {
        std::error_code ignored;
        fs::remove(partial_, ignored);
        last_failure = kDigestMismatch;
        continue;
      }
      if (::rename(partial_.c_str(), job_.destination.c_str()) != 0)
        return fail(install_failure(errno, job_.label));
      return ok();
    }
    return fail(last_failure.empty() ? "Download failed." : last_failure);
  }

 private:
  Outcome attempt_once() {
    const uint64_t offset = file_size_or_zero(partial_);
    http::Request request;
    request.url = job_.url;
    if (offset > 0) request.headers.push_back({"Range", "bytes=" + std::to_string(offset) + "-"});

    File file;
    Sha256 hash;
    std::optional<Outcome> ended;  // set when the attempt ended inside a handler
    bool head_seen = false;
    bool already_complete = false;
    uint64_t done = 0, total = 0;
    auto last_report = std::chrono::steady_clock::now();

    http::StreamHandlers handlers;
    handlers.on_head = [&](const http::Response& head) {
      head_seen = true;
      if (head.status == 416 && offset > 0) {
        already_complete = true;
        return false;
      }
      if (head.status != 200 && head.status != 206) {
        ended = Outcome{Outcome::retry, "Download returned HTTP " + std::to_string(head.status), {}};
        return false;
      }
      const bool append = head.status == 206;
      if (!file.open(partial_, append ? O_APPEND : (O_CREAT | O_TRUNC))) {
        ended = Outcome{Outcome::retry, files::os_error(errno), {}};
        return false;
      }
      done = append ? offset : 0;
      if (append && check_) {
        // The digest covers the whole file, so the bytes kept from before come first.
        auto hashed = app_.runtime.run_blocking([&] { return hash_file_into(partial_, hash); });
        if (!hashed) {
          ended = Outcome{Outcome::fatal, hashed.error(), {}};
          return false;
        }
      }
      if (auto length = content_length(head)) total = *length + done;
      last_report = std::chrono::steady_clock::now();
      return true;
    };
    handlers.on_data = [&](std::string_view chunk) {
      if (auto written = file.write(chunk); !written) {
        ended = Outcome{Outcome::retry, written.error(), {}};
        return false;
      }
      if (check_) hash.update(chunk);
      done += chunk.size();
      auto now = std::chrono::steady_clock::now();
      if (now - last_report > kProgressInterval) {
        report_transfer(done, total);
        last_report = now;
      }
      return true;
    };

    auto response = client_.stream(request, handlers);
    if (!response) return {Outcome::retry, response.error(), {}};
    if (ended) return *ended;
    if (already_complete) {
      if (!check_) return {Outcome::complete, {}, {}};
      auto digest = file_digest_blocking(app_, partial_);
      if (!digest) return {Outcome::fatal, digest.error(), {}};
      return {Outcome::complete, {}, *digest};
    }
    if (!head_seen) {
      int status = response->status;
      if (status != 200 && status != 206 && !(status == 416 && offset > 0))
        return {Outcome::retry, "Download returned HTTP " + std::to_string(status), {}};
      return {Outcome::retry, response->transfer_error, {}};
    }
    if (!response->complete) return {Outcome::retry, response->transfer_error, {}};

    report_transfer(done, std::max(total, done));
    if (auto closed = file.close(); !closed) return {Outcome::retry, closed.error(), {}};
    return {Outcome::complete, {}, check_ ? hash.finish() : std::string()};
  }

  void report_transfer(uint64_t done, uint64_t total) {
    report({.task = std::string(kClientTask), .phase = "download", .file = job_.label, .done = done,
            .total = total, .message = "Downloading " + job_.label});
  }
  void report(const ProgressEvent& event) {
    if (progress_) progress_(event);
  }

  App& app_;
  const DownloadJob& job_;
  const ProgressSink& progress_;
  const http::Client& client_;
  const fs::path partial_;
  const bool check_;
};

}  // namespace

http::ClientSettings download_client_settings() {
  return {.user_agent = "Vexmoor-Launcher",
          .connect_timeout = std::chrono::seconds(20),
          .total_timeout = std::chrono::milliseconds(0),
          .read_timeout = std::chrono::seconds(60),
          .buffer_size = kReceiveBuffer};
}

fs::path partial_path(const fs::path& destination) {
  fs::path p = destination;
  p += kPartialSuffix;
  return p;
}

std::chrono::milliseconds retry_pause(int attempt) {
  if (attempt <= 1) return std::chrono::milliseconds(0);
  return std::chrono::seconds(1LL << (attempt - 1));
}

std::string install_failure(int err, std::string_view label) {
  if (platform::is_file_in_use_error(err)) return std::string(kFileInUse);
  return "Couldn't install " + std::string(label) + ": " + files::os_error(err);
}

Status download_file(App& app, const DownloadJob& job, const ProgressSink& progress,
                     const DownloadOptions& options) {
  if (auto made = files::create_directories(job.destination.parent_path()); !made) return made;
  auto client = http::Client::build(download_client_settings());
  if (!client) return fail(client.error());
  auto wait = options.wait ? options.wait : [&app](std::chrono::milliseconds d) { app.runtime.wait(d); };
  return Download(app, job, progress, **client).run(wait);
}

}  // namespace vexmoor::installer
