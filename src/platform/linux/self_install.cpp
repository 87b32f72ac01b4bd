#include "platform/self_install.hpp"

#include <linux/close_range.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "base/durable.hpp"
#include "base/files.hpp"
#include "base/output_file.hpp"

extern char** environ;

namespace vexmoor::platform {
namespace {

// How long a successor waits for this process to end before starting anyway.
constexpr int kHandoverPolls = 1000;  // of 10 ms each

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

std::string save_failure(std::string_view reason) {
  return "Couldn't save the launcher update: " + std::string(reason) + ".";
}

Result<int> install_package(const fs::path& package, const LauncherTarget& target, StartWhen when) {
  auto file = files::OutputFile::open(package, files::OutputFile::Mode::append);
  if (!file) return fail(save_failure(file.error()));
  Status ready = file->set_permissions(0755);
  if (ready) ready = file->sync();
  if (Status closed = file->close(); ready && !closed) ready = closed;
  if (!ready) return fail(save_failure(ready.error()));
  if (auto ec = files::make_current(package, target.executable))
    return fail("Couldn't replace the launcher: " + files::os_error(ec.value()) + ".");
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
