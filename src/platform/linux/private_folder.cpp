#include "platform/linux/private_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexmoor::platform::linux_fs {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

void UniqueFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

UniqueFd open_folder(const std::filesystem::path& path) {
  return UniqueFd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool ours_alone(int folder) {
  struct stat st {};
  return ::fstat(folder, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

Status make_private_folder(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    return fail("Couldn't make the folder " + path.string() + ": " + std::strerror(errno) + ".");
  UniqueFd folder = open_folder(path);
  struct stat st {};
  if (!folder || ::fstat(folder.get(), &st) != 0)
    return fail("Couldn't open the folder " + path.string() + ": " + std::strerror(errno) + ".");
  if (st.st_uid != ::geteuid())
    return fail("The folder " + path.string() + " belongs to another user.");
  if ((st.st_mode & 07777) != 0700 && ::fchmod(folder.get(), 0700) != 0)
    return fail("Couldn't keep the folder " + path.string() +
                " to its owner: " + std::strerror(errno) + ".");
  return ok();
}

UniqueFd open_lock_file(int folder, const std::string& name) {
  UniqueFd fd(::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
    return {};
  return fd;
}

}  // namespace vexmoor::platform::linux_fs
