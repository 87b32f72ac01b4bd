#pragma once
// Putting a verified launcher package in place and starting it. On Linux the package
// is the new launcher executable; a Windows build runs a setup package here instead.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace vexmoor::platform {

namespace fs = std::filesystem;

// The launcher executable to replace, and the arguments its successor starts with.
struct LauncherTarget {
  fs::path executable;
  std::vector<std::string> args;  // without the program name
};

// This process's own executable and arguments.
Result<LauncherTarget> running_process();

// When the new launcher starts. `after_exit` waits until this process has ended, so the
// single-instance guard is free for the successor; `at_once` is for a process that stays.
enum class StartWhen { after_exit, at_once };

// A private file beside the target that receives the package as it downloads.
// Removed on destruction unless installed.
class StagedPackage {
 public:
  static Result<StagedPackage> create_beside(const fs::path& target);
  StagedPackage(StagedPackage&& other) noexcept;
  StagedPackage& operator=(StagedPackage&&) = delete;
  ~StagedPackage();

  Status write(std::string_view bytes);
  const fs::path& path() const { return path_; }

  // Makes the package executable, renames it over `target.executable` and starts it
  // with `target.args`. Answers the new process id.
  Result<int> install(const LauncherTarget& target, StartWhen when);

 private:
  StagedPackage(fs::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  void discard();
  fs::path path_;
  int fd_ = -1;
};

// Ends this process at once with status 0, after flushing standard output.
[[noreturn]] void end_process_for_update();

}  // namespace vexmoor::platform
