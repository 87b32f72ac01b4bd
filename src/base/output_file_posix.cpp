#include "base/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "base/files.hpp"

namespace vexmoor::files {
namespace {

int open_flags(OutputFile::Mode mode) {
  switch (mode) {
    case OutputFile::Mode::replace: return O_CREAT | O_TRUNC;
    case OutputFile::Mode::append: return O_APPEND;
    case OutputFile::Mode::extend: return O_CREAT | O_APPEND;
    case OutputFile::Mode::create_new: return O_CREAT | O_EXCL | O_NOFOLLOW;
  }
  return 0;
}

}  // namespace

Result<OutputFile> OutputFile::open(const std::filesystem::path& path, Mode mode, unsigned perms) {
  int fd = ::open(path.c_str(), open_flags(mode) | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(perms));
  if (fd < 0) return fail(os_error(errno));
  return OutputFile(fd);
}

Status OutputFile::write(std::string_view bytes) {
  if (handle_ == kClosed) return fail(os_error(EBADF));
  while (!bytes.empty()) {
    ssize_t n = ::write(handle_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(os_error(errno));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    end_ += static_cast<uint64_t>(n);
  }
  if (behind_) behind_->reached(handle_, end_);
  return ok();
}

void OutputFile::write_behind(uint64_t stride) {
  if (handle_ == kClosed) return;
  // Called before the first write: appends land after what is there, a new file starts at 0.
  struct stat st{};
  end_ = ::fstat(handle_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  behind_.emplace(stride, end_);
}

void OutputFile::reserve(uint64_t size) {
  // Blocks already held are left as they are, so the range may start at 0.
  if (handle_ != kClosed && size > 0) (void)::fallocate(handle_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
}

Status OutputFile::set_permissions(unsigned perms) {
  if (handle_ == kClosed) return fail(os_error(EBADF));
  if (::fchmod(handle_, static_cast<mode_t>(perms)) != 0) return fail(os_error(errno));
  return ok();
}

Status OutputFile::sync() {
  if (handle_ == kClosed) return fail(os_error(EBADF));
  if (::fsync(handle_) != 0) return fail(os_error(errno));
  return ok();
}

Status OutputFile::close() {
  if (handle_ == kClosed) return ok();
  // The last, shorter stride goes too.
  if (behind_) behind_->finish(handle_, end_);
  behind_.reset();
  if (::close(std::exchange(handle_, kClosed)) != 0) return fail(os_error(errno));
  return ok();
}

}  // namespace vexmoor::files
