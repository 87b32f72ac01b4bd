#pragma once
// Folders and lock files that only this user can change, opened so that the checks hold
// for what is used afterwards: a path swapped after the check leads nowhere.

#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace vexmoor::platform::linux_fs {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

// The folder itself, never a symbolic link in its place; nothing when it is not a folder.
UniqueFd open_folder(const std::filesystem::path& path);

// True when the open folder belongs to this user and nobody else may write in it.
bool ours_alone(int folder);

// Makes `path` (and missing parents) a folder of this user's that only this user may
// enter: an existing one of ours is tightened to 0700. Fails with the reason.
Status make_private_folder(const std::filesystem::path& path);

// `name` in the open folder, made if missing, for reading and writing: nothing when it is
// not a plain file of this user's.
UniqueFd open_lock_file(int folder, const std::string& name);

}  // namespace vexmoor::platform::linux_fs
