#include "base/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/durable.hpp"
#include "base/output_file.hpp"
#include "base/text.hpp"

namespace vexmoor::files {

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
  auto file = OutputFile::open(path, OutputFile::Mode::replace);
  if (!file) return fail(file.error());
  Status written = file->write(bytes);
  Status closed = file->close();
  return written ? closed : written;
}

Status write_atomic(const fs::path& path, std::string_view bytes, unsigned mode) {
  static std::atomic<unsigned> counter{0};
  // A file the player made read-only stays refused, with the sentence a write in place
  // would give, although the rename would be allowed.
  if (int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK); fd >= 0)
    ::close(fd);
  else if (errno != ENOENT)
    return fail(os_error(errno));
  fs::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  auto file = OutputFile::open(temp, OutputFile::Mode::create_new, mode);
  if (!file) return fail(file.error());
  Status written = file->write(bytes);
  // The mode asked for, whatever the process's umask took away.
  if (written) written = file->set_permissions(mode);
  if (written) written = file->sync();
  if (Status closed = file->close(); written && !closed) written = closed;
  if (written) {
    if (auto ec = make_current(temp, path)) written = fail(os_error(ec.value()));
  }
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
