#include "installer/download.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>

#include "base/durable.hpp"
#include "base/files.hpp"
#include "base/output_file.hpp"
#include "installer/check_feed.hpp"
#include "installer/answer_checks.hpp"
#include "installer/digest.hpp"
#include "installer/free_space.hpp"
#include "installer/layout.hpp"
#include "installer/retry_after.hpp"
#include "lib/runtime.hpp"
#include "platform/platform.hpp"

namespace vexmoor::installer {
namespace {

constexpr size_t kReceiveBuffer = 512 * 1024;
// The file goes to the disk while it arrives, so making it current at the end (which
// flushes it) waits for the last stride, not for the whole file.
constexpr uint64_t kWriteBehind = 8 << 20;
// The HTTP client's own words for a body that ended early, for the endings it cannot
// tell from a complete one.
constexpr std::string_view kCutShort = "Transferred a partial file";
constexpr std::string_view kTooLong = "The server sent more than the file's length.";
// Without an announced length or the manifest's size, no file is taken past this.
constexpr uint64_t kUnsizedCeiling = uint64_t{4} << 30;

class Sha256Check : public DownloadCheck {
 public:
  explicit Sha256Check(std::string expected) : expected_(std::move(expected)) {}
  void restart() override { hash_.reset(); }
  void update(std::string_view bytes) override { hash_.update(bytes); }
  Verdict finish() override {
    if (digests_match(hash_.finish(), expected_)) return {};
    return {Verdict::retry, std::string(kDigestMismatch)};
  }

 private:
  std::string expected_;
  Sha256 hash_;
};

// The wording of the client's and runtime's downloads, where the job leaves it open.
DownloadWording complete(DownloadWording w) {
  auto same = [](const std::string& reason) { return reason; };
  if (!w.refused)
    w.refused = [](const http::Response& head) {
      return "Download returned HTTP " + std::to_string(head.status);
    };
  if (!w.unreachable) w.unreachable = same;
  if (!w.unwritable) w.unwritable = same;
  if (!w.cut_off) w.cut_off = same;
  return w;
}

uint64_t file_size_or_zero(const fs::path& p) {
  std::error_code ec;
  auto size = fs::file_size(p, ec);
  return ec ? 0 : size;
}

// How one attempt ended.
struct Outcome {
  enum Kind { retry, fatal, complete, stopped } kind;
  std::string message;
  bool connection_lost = false;
  // A busy server's own wait before the next attempt.
  std::optional<std::chrono::seconds> busy{};
};

class Download {
 public:
  Download(DownloadJob& job, const DownloadReports& reports, const http::Client& client,
           const DownloadOptions& options)
      : job_(job),
        reports_(reports),
        client_(client),
        options_(options),
        wording_(complete(job.wording)),
        partial_(partial_path(job.destination)),
        validator_file_(validator_path(partial_)) {}

  Status run(const std::function<void(std::chrono::milliseconds)>& wait) {
    std::vector<std::string> sources{job_.url};
    sources.insert(sources.end(), job_.mirrors.begin(), job_.mirrors.end());
    const int attempts = std::max(kDownloadAttempts, static_cast<int>(sources.size()));
    if (job_.size) {
      const uint64_t kept = file_size_or_zero(partial_);
      if (auto room = ensure_room(partial_.parent_path(), *job_.size > kept ? *job_.size - kept : 0); !room)
        return room;
    }
    std::string last_failure;
    Outcome last{Outcome::complete, {}};
    bool pause_owed = false;
    const std::string* previous = nullptr;
    for (int attempt = 1; attempt <= attempts;) {
      if (pause_owed) {
        const auto pause = last.busy ? std::chrono::milliseconds(*last.busy) : retry_pause(attempt);
        if (reports_.pausing)
          reports_.pausing({.seconds = std::chrono::duration_cast<std::chrono::seconds>(pause),
                            .connection_lost = last.connection_lost, .busy = last.busy.has_value(),
                            .reason = last_failure, .done = file_size_or_zero(partial_),
                            .total = known_total_});
        wait(pause);
      }
      if (auto held = hold_while_paused(); !held) return held;
      const std::string& source = sources[static_cast<size_t>(attempt - 1) % sources.size()];
      if (previous && *previous != source) leave_source();
      previous = &source;
      last = attempt_once(source);
      if (last.kind == Outcome::stopped) {
        if (options_.control && options_.control->cancelled()) return fail(std::string(kUpdateCancelled));
        pause_owed = false;
        continue;
      }
      if (last.kind == Outcome::fatal) return fail(last.message);
      ++attempt;
      pause_owed = true;
      if (last.kind == Outcome::retry) {
        last_failure = std::move(last.message);
        continue;
      }
      if (reports_.checking) reports_.checking();
      // The check has followed the transfer; what it still owes is the last stretch.
      if (feed_) {
        auto fed = feed_->finish();
        feed_.reset();
        if (!fed) return fail(fed.error());
      }
      Verdict verdict = job_.check ? job_.check->finish() : Verdict{};
      if (verdict.kind != Verdict::pass) {
        forget_partial();
        if (verdict.kind == Verdict::reject) return fail(verdict.message);
        last_failure = std::move(verdict.message);
        continue;
      }
      if (auto ec = files::make_current(partial_, job_.destination))
        return fail(install_failure(ec.value(), job_.label));
      std::error_code ignored;
      fs::remove(validator_file_, ignored);
      return ok();
    }
    return fail(last_failure.empty() ? "Download failed." : last_failure);
  }

 private:
  // The check follows the partial file from its first byte on a thread of its own,
  // so the bytes kept from before count too.
  Status start_feed(uint64_t on_disk) {
    if (!job_.check) return ok();
    job_.check->restart();
    // The check's thread follows the writes and hands them to the disk: done by the
    // receiving thread, the hand-over cost it about a tenth of its time.
    auto started = CheckFeed::start(partial_, on_disk, *job_.check, files::WriteBehind(kWriteBehind, 0));
    if (!started) return fail(started.error());
    feed_ = std::move(*started);
    return ok();
  }

  // Holds the download while the player has it paused; the failure once cancelled.
  Status hold_while_paused() {
    const auto& control = options_.control;
    if (!control) return ok();
    if (control->paused()) {
      if (reports_.paused) reports_.paused(file_size_or_zero(partial_), known_total_);
      if (control->wait_while_paused() && reports_.resumed)
        reports_.resumed(file_size_or_zero(partial_), known_total_);
    }
    if (control->cancelled()) return fail(std::string(kUpdateCancelled));
    return ok();
  }

  // The next attempt asks another server. Its version marks differ from this one's, so
  // the kept bytes go on only where the check will catch a mix of two files.
  void leave_source() {
    if (!job_.check) return forget_partial();
    validator_.clear();
    std::error_code ignored;
    fs::remove(validator_file_, ignored);
  }

  Outcome attempt_once(const std::string& url) {
    // Whatever an earlier attempt left half fed is given up.
    feed_.reset();
    const uint64_t offset = file_size_or_zero(partial_);
    // Bytes kept from an earlier run carry the validator of the file they came from.
    if (offset > 0 && validator_.empty()) validator_ = files::read_all(validator_file_).value_or("");
    http::Request request;
    request.url = url;
    request.headers = job_.headers;
    if (offset > 0) {
      request.headers.push_back({"Range", "bytes=" + std::to_string(offset) + "-"});
      // A file changed since the bytes kept were fetched comes back whole, not as
      // another file's tail.
      if (!validator_.empty()) request.headers.push_back({"If-Range", validator_});
    }

    files::OutputFile file;
    std::optional<Outcome> ended;  // set when the attempt ended inside a handler
    bool head_seen = false;
    bool already_complete = false;
    bool end_marked = true;
    uint64_t done = 0, total = 0;
    uint64_t ceiling = kUnsizedCeiling;  // the most this file may grow to

    http::StreamHandlers handlers;
    handlers.on_head = [&](const http::Response& head) {
      head_seen = true;
      if (head.status == 416 && offset > 0) {
        // A server that gives the file's length shows whether the kept bytes are all of it.
        auto range = content_range(head);
        if (range && range->length && *range->length != offset) {
          ended = start_over(wording_.refused(head));
          return false;
        }
        already_complete = true;
        return false;
      }
      if (head.status != 200 && head.status != 206) {
        ended = Outcome{Outcome::retry, wording_.refused(head), false,
                        busy_wait(head, std::chrono::system_clock::now())};
        return false;
      }
      const bool append = head.status == 206;
      const std::string validator = resume_validator(head);
      if (append && (!continues_at(head, offset) ||
                     (!validator_.empty() && !validator.empty() && validator != validator_))) {
        ended = start_over(wording_.refused(head));
        return false;
      }
      const uint64_t start = append ? offset : 0;
      const uint64_t incoming =
          content_length(head).value_or(job_.size && *job_.size > start ? *job_.size - start : 0);
      if (auto room = ensure_room(partial_.parent_path(), incoming); !room) {
        ended = Outcome{Outcome::fatal, room.error()};
        return false;
      }
      if (!append || validator_.empty()) remember(validator);
      auto opened = files::OutputFile::open(
          partial_, append ? files::OutputFile::Mode::append : files::OutputFile::Mode::replace);
      if (!opened) {
        ended = Outcome{Outcome::retry, wording_.unwritable(opened.error())};
        return false;
      }
      file = std::move(*opened);
      // Else the check's thread does it (start_feed).
      if (!job_.check) file.write_behind(kWriteBehind);
      done = append ? offset : 0;
      if (auto fed = start_feed(done); !fed) {
        ended = Outcome{Outcome::fatal, fed.error()};
        return false;
      }
      auto range = append ? content_range(head) : std::nullopt;
      if (range && range->length)
        total = *range->length;
      else if (auto length = content_length(head))
        total = *length + done;
      known_total_ = total;
      ceiling = total > 0 ? total : kUnsizedCeiling;
      if (job_.size) ceiling = std::min(ceiling, *job_.size);
      // The whole file's blocks at once, where its length is known.
      if (total > 0) file.reserve(ceiling);
      end_marked = end_is_marked(head) || total > 0;
      if (reports_.started) reports_.started();
      return true;
    };
    handlers.on_data = [&](std::string_view chunk) {
      if (chunk.size() > ceiling - std::min(ceiling, done)) {
        // An endless or overlong answer is not this file: it must not fill the disk.
        (void)file.close();
        feed_.reset();
        ended = start_over(wording_.cut_off(std::string(kTooLong)));
        return false;
      }
      if (auto written = file.write(chunk); !written) {
        ended = Outcome{Outcome::retry, wording_.unwritable(written.error())};
        return false;
      }
      if (feed_) feed_->written(chunk.size());
      done += chunk.size();
      if (reports_.received) reports_.received(done, total);
      return true;
    };

    // A limit set while the bytes flow holds at once; one much lower than the transfer
    // began with needs a smaller buffer, so the transfer starts again where it is.
    const uint64_t limit_at_start = options_.receive_limit ? options_.receive_limit() : 0;
    const size_t buffer = http::receive_buffer_for(limit_at_start, job_.client.buffer_size);
    bool new_limit = false;
    handlers.on_tick = [&] {
      if (options_.control && options_.control->stopping()) return false;
      if (options_.receive_limit &&
          http::receive_buffer_for(options_.receive_limit(), job_.client.buffer_size) * 2 <= buffer)
        new_limit = true;
      return !new_limit;
    };
    handlers.receive_limit = options_.receive_limit;

    auto response = client_.stream(request, handlers);
    // The player's pause or cancel; the bytes so far stay for the resume.
    if ((!response || !response->complete) &&
        (new_limit || (options_.control && options_.control->stopping())))
      return {Outcome::stopped, {}};
    if (!response) return {Outcome::retry, wording_.unreachable(response.error()), true};
    if (ended) return *ended;
    if (already_complete) {
      if (auto fed = start_feed(offset); !fed) return {Outcome::fatal, fed.error()};
      return {Outcome::complete, {}};
    }
    if (!head_seen) {
      int status = response->status;
      if (status != 200 && status != 206 && !(status == 416 && offset > 0))
        return {Outcome::retry, wording_.refused(*response), false,
                busy_wait(*response, std::chrono::system_clock::now())};
      return {Outcome::retry, wording_.cut_off(response->transfer_error), true};
    }
    if (!response->complete) return {Outcome::retry, wording_.cut_off(response->transfer_error), true};
    // Unchecked bytes whose end only a closed connection marked may be any part of
    // the file; they are never installed.
    if (!end_marked && !job_.check) return start_over(wording_.cut_off(std::string(kCutShort)));
    if (total > 0 && done != total) {
      // Longer than announced: not this file. Shorter: the rest is fetched next time.
      if (done > total) return start_over(wording_.cut_off(std::string(kCutShort)));
      return {Outcome::retry, wording_.cut_off(std::string(kCutShort))};
    }

    if (reports_.ended) reports_.ended(done, total);
    if (auto closed = file.close(); !closed)
      return {Outcome::retry, wording_.unwritable(closed.error())};
    return {Outcome::complete, {}};
  }

  // The kept bytes are not part of the file being served: the next attempt starts from
  // nothing.
  Outcome start_over(std::string message) {
    forget_partial();
    return {Outcome::retry, std::move(message)};
  }

  void forget_partial() {
    std::error_code ignored;
    fs::remove(partial_, ignored);
    fs::remove(validator_file_, ignored);
    validator_.clear();
  }

  // Kept beside the partial file, so that a later run resumes only the same file.
  void remember(const std::string& validator) {
    validator_ = validator;
    std::error_code ignored;
    if (validator.empty() || !files::write_in_place(validator_file_, validator)) fs::remove(validator_file_, ignored);
  }

  DownloadJob& job_;
  const DownloadReports& reports_;
  const http::Client& client_;
  const DownloadOptions& options_;
  const DownloadWording wording_;
  const fs::path partial_;
  std::unique_ptr<CheckFeed> feed_;
  const fs::path validator_file_;
  // Identifies the version of the file the partial file holds bytes of.
  std::string validator_;
  // The length the last answer announced for the whole file; 0 when unknown.
  uint64_t known_total_ = 0;
};

}  // namespace

std::unique_ptr<DownloadCheck> sha256_check(std::string expected_hex) {
  return std::make_unique<Sha256Check>(std::move(expected_hex));
}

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

fs::path validator_path(const fs::path& partial) {
  fs::path p = partial;
  p += ".validator";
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

Status download_file(Runtime& runtime, DownloadJob& job, const DownloadReports& reports,
                     const DownloadOptions& options) {
  if (auto made = files::create_directories(job.destination.parent_path()); !made) return made;
  auto client = http::Client::build(job.client);
  if (!client) return fail(client.error());
  std::function<void(std::chrono::milliseconds)> wait = options.wait;
  if (!wait && options.control)
    wait = [control = options.control](std::chrono::milliseconds d) { control->wait_for(d); };
  if (!wait) wait = [&runtime](std::chrono::milliseconds d) { runtime.wait(d); };
  return Download(job, reports, **client, options).run(wait);
}

}  // namespace vexmoor::installer
