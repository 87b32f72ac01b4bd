#include "base/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/text.hpp"

namespace vexmoor::files {
namespace {

Status write_fd(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(os_error(errno));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return ok();
}

}  // namespace

std::string os_error(int err) { return std::strerror(err); }

std::optional<std::string> read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(bytes).str();
}

std::optional<std::string> read_utf8(const fs::path& path) {
  auto bytes = read_all(path);
  if (!bytes || !text::is_valid_utf8(*bytes)) return std::nullopt;
  return bytes;
}

Status write_in_place(const fs::path& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(os_error(errno));
  Status written = write_fd(fd, bytes);
  if (::close(fd) != 0 && written) return fail(os_error(errno));
  return written;
}

Status write_atomic(const fs::path& path, std::string_view bytes, unsigned mode) {
  static std::atomic<unsigned> counter{0};
  fs::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return fail(os_error(errno));
  Status written = write_fd(fd, bytes);
  if (written && ::fchmod(fd, mode) != 0) written = fail(os_error(errno));
  if (::close(fd) != 0 && written) written = fail(os_error(errno));
  if (written && ::rename(temp.c_str(), path.c_str()) != 0) written = fail(os_error(errno));
  if (!written) ::unlink(temp.c_str());
  return written;
}

Status create_directories(const fs::path& dir) {
  if (dir.empty()) return ok();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return fail(os_error(ec.value()));
  return ok();
}

}  // namespace vexmoor::files
