#include "base/files.hpp"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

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
  fs::path temp = path;
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  auto file = OutputFile::open(temp, OutputFile::Mode::create_new, mode);
  if (!file) return fail(file.error());
  Status written = file->write(bytes);
  // The mode asked for, whatever the process's umask took away.
  if (written) written = file->set_permissions(mode);
  if (Status closed = file->close(); written && !closed) written = closed;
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
