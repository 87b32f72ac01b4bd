#include "installer/check_feed.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/files.hpp"
#include "base/input_file.hpp"
#include "installer/download.hpp"

namespace vexmoor::installer {
namespace {
// Large enough that the reader wakes seldom and the hash runs in long strides; the
// one buffer is all the memory the feed takes.
constexpr uint64_t kBlock = 1 << 20;
}  // namespace

Result<std::unique_ptr<CheckFeed>> CheckFeed::start(const std::filesystem::path& path, uint64_t on_disk,
                                                    DownloadCheck& check, files::WriteBehind behind) {
  auto file = files::InputFile::open(path, files::InputFile::Access::sequential);
  if (!file) return fail(file.error());
  return std::unique_ptr<CheckFeed>(new CheckFeed(std::move(*file), on_disk, check, behind));
}

CheckFeed::CheckFeed(files::InputFile file, uint64_t on_disk, DownloadCheck& check, files::WriteBehind behind)
    : file_(std::move(file)), check_(check), behind_(behind), available_(on_disk) {
  thread_ = std::thread([this] { run(); });
}

CheckFeed::~CheckFeed() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void CheckFeed::written(uint64_t n) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    available_ += n;
    wake = sleeping_ && available_ >= wake_at_;
  }
  if (wake) changed_.notify_one();
}

Status CheckFeed::finish() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_one();
  if (thread_.joinable()) thread_.join();
  if (!error_.empty()) return fail(error_);
  return ok();
}

void CheckFeed::run() {
  std::vector<char> block(kBlock);
  uint64_t fed = 0;
  for (;;) {
    uint64_t to = 0;
    {
      std::unique_lock lock(mutex_);
      // Wait for a whole block, or for the end, so the hash gets long strides.
      wake_at_ = fed + kBlock;
      sleeping_ = true;
      changed_.wait(lock, [&] { return stopped_ || closed_ || available_ >= wake_at_; });
      sleeping_ = false;
      if (stopped_) return;
      to = available_;
      if (to == fed && closed_) return;
    }
    if (!feed(fed, to, block)) return;
    file_.write_behind(behind_, to);
    fed = to;
  }
}

bool CheckFeed::feed(uint64_t from, uint64_t to, std::vector<char>& block) {
  while (from < to) {
    {
      std::lock_guard lock(mutex_);
      if (stopped_) return false;
    }
    const size_t want = static_cast<size_t>(std::min<uint64_t>(block.size(), to - from));
    auto n = file_.read_at(from, block.data(), want);
    if (!n) {
      error_ = n.error();
      return false;
    }
    // The file ends before the bytes written to it: someone else cut it short.
    if (*n == 0) {
      error_ = files::os_error(std::make_error_code(std::errc::io_error));
      return false;
    }
    check_.update(std::string_view(block.data(), *n));
    from += *n;
  }
  return true;
}

}  // namespace vexmoor::installer
