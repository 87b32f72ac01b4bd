#include "installer/check_feed.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "base/files.hpp"
#include "installer/download.hpp"

namespace vexmoor::installer {
namespace {
// Large enough that the reader wakes seldom and the hash runs in long strides; the
// one buffer is all the memory the feed takes.
constexpr uint64_t kBlock = 1 << 20;
}  // namespace

Result<std::unique_ptr<CheckFeed>> CheckFeed::start(const std::filesystem::path& path,
                                                    uint64_t on_disk, DownloadCheck& check) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(files::os_error(errno));
  // The file is read once from start to end.
  (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return std::unique_ptr<CheckFeed>(new CheckFeed(fd, on_disk, check));
}

CheckFeed::CheckFeed(int fd, uint64_t on_disk, DownloadCheck& check)
    : fd_(fd), check_(check), available_(on_disk) {
  thread_ = std::thread([this] { run(); });
}

CheckFeed::~CheckFeed() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_one();
  if (thread_.joinable()) thread_.join();
  ::close(fd_);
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
    ssize_t n = ::pread(fd_, block.data(), want, static_cast<off_t>(from));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error_ = files::os_error(errno);
      return false;
    }
    // The file ends before the bytes written to it: someone else cut it short.
    if (n == 0) {
      error_ = files::os_error(EIO);
      return false;
    }
    check_.update(std::string_view(block.data(), static_cast<size_t>(n)));
    from += static_cast<uint64_t>(n);
  }
  return true;
}

}  // namespace vexmoor::installer
