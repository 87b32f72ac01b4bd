#include "platform/self_install.hpp"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "base/files.hpp"

extern char** environ;

namespace vexmoor::platform {
namespace {

// How long a successor waits for this process to end before starting anyway.
constexpr int kHandoverPolls = 1000;  // of 10 ms each

std::string save_error(int err) {
  return "Couldn't save the launcher update: " + files::os_error(err) + ".";
}

// Only async-signal-safe calls between fork and exec: the parent has other threads.
[[noreturn]] void run_successor(const char* exe, char* const* argv, pid_t parent, bool wait) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Nothing of this process (the single-instance socket among it) may outlive it.
  syscall(SYS_close_range, 3U, ~0U, 0U);
  timespec tick{0, 10'000'000};
  for (int i = 0; wait && getppid() == parent && i < kHandoverPolls; ++i) nanosleep(&tick, nullptr);
  execve(exe, argv, environ);
  _exit(127);
}

}  // namespace

Result<LauncherTarget> running_process() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fail("Couldn't find the launcher's own executable: " + ec.message() + ".");
  auto cmdline = files::read_all("/proc/self/cmdline");
  if (!cmdline) return fail("Couldn't read the launcher's own command line.");
  LauncherTarget target{exe, {}};
  std::string_view rest = *cmdline;
  for (bool first = true; !rest.empty(); first = false) {
    size_t end = rest.find('\0');
    if (!first) target.args.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return target;
}

Result<StagedPackage> StagedPackage::create_beside(const fs::path& target) {
  std::string name = (target.parent_path() / ("." + target.filename().string() + ".update-XXXXXX"));
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return fail(save_error(errno));
  return StagedPackage(fs::path(name), fd);
}

StagedPackage::StagedPackage(StagedPackage&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {
  other.path_.clear();
}

StagedPackage::~StagedPackage() {
  discard();
}

void StagedPackage::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
}

Status StagedPackage::write(std::string_view bytes) {
  if (fd_ < 0) return fail(save_error(EBADF));
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(save_error(errno));
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return ok();
}

Result<int> StagedPackage::install(const LauncherTarget& target, StartWhen when) {
  if (fd_ < 0) return fail(save_error(EBADF));
  if (::fchmod(fd_, 0755) != 0 || ::fsync(fd_) != 0) return fail(save_error(errno));
  int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) return fail(save_error(errno));
  if (::rename(path_.c_str(), target.executable.c_str()) != 0)
    return fail("Couldn't replace the launcher: " + files::os_error(errno) + ".");
  path_.clear();
  // The successor's own exec failure cannot be reported back, so refuse what it would refuse.
  if (::access(target.executable.c_str(), X_OK) != 0)
    return fail("Couldn't start the new launcher: " + files::os_error(errno) + ".");

  // Everything the child needs is built before fork.
  std::string exe = target.executable.string();
  std::vector<std::string> words{exe};
  words.insert(words.end(), target.args.begin(), target.args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) return fail("Couldn't start the new launcher: " + files::os_error(errno) + ".");
  if (pid == 0) run_successor(exe.c_str(), argv.data(), parent, when == StartWhen::after_exit);
  return static_cast<int>(pid);
}

void end_process_for_update() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // No static destructors: other threads of this process are still running.
  _exit(0);
}

}  // namespace vexmoor::platform
