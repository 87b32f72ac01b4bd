#include "platform/process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

extern char** environ;

namespace vexmoor::platform {
namespace {

std::string system_error(int err) {
  return std::strerror(err);
}

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

LogFile::Handle::~Handle() {
  if (native >= 0) ::close(native);
}

Result<LogFile> LogFile::open(const std::filesystem::path& path, Start start) {
  const int how = start == Start::append ? O_APPEND : O_TRUNC;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | how | O_CLOEXEC, 0600);
  if (fd < 0) return fail(system_error(errno));
  // The game's log is the user's alone, also when an older launcher left it readable.
  (void)::fchmod(fd, 0600);
  LogFile log;
  log.handle_ = std::shared_ptr<Handle>(new Handle{fd});
  return log;
}

Status LogFile::write(std::string_view text) const {
  while (!text.empty()) {
    const ssize_t n = ::write(handle(), text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(system_error(n < 0 ? errno : EIO));
    text.remove_prefix(static_cast<size_t>(n));
  }
  return ok();
}

struct ChildProcess::State {
  std::mutex mutex;
  std::optional<int> exit_code;
  bool reaper = false;
};

ChildProcess::ChildProcess(int pid_) : pid(pid_), state_(std::make_shared<State>()) {}

Result<std::optional<int>> ChildProcess::try_exit_code() const {
  if (!state_) return fail("No process was started.");
  std::lock_guard lock(state_->mutex);
  if (state_->exit_code) return state_->exit_code;
  if (state_->reaper) return std::optional<int>{};
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return fail(system_error(errno));
  if (r == 0) return std::optional<int>{};
  state_->exit_code = exit_code_of(status);
  return state_->exit_code;
}

bool ChildProcess::running() const {
  auto exited = try_exit_code();
  return exited.ok() && !exited->has_value();
}

void ChildProcess::reap_in_background() const {
  if (!state_) return;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->exit_code || state_->reaper) return;
    state_->reaper = true;
  }
  try {
    std::thread([pid = pid, state = state_] {
      int status = 0;
      pid_t r;
      do {
        r = ::waitpid(pid, &status, 0);
      } while (r < 0 && errno == EINTR);
      std::lock_guard lock(state->mutex);
      state->exit_code = r == pid ? exit_code_of(status) : -1;
      state->reaper = false;
    }).detach();
  } catch (...) {
    std::lock_guard lock(state_->mutex);
    state_->reaper = false;
  }
}

bool ChildProcess::loaded_library(std::string_view file_name) const {
  if (!state_ || pid <= 0) return false;
  // Each mapping's line ends in the mapped file's path; a library is mapped several times.
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  const std::string suffix = "/" + std::string(file_name);
  for (std::string line; std::getline(maps, line);)
    if (line.ends_with(suffix)) return true;
  return false;
}

std::string argument_file_bytes(std::string_view utf8) {
  return std::string(utf8);
}

Result<ChildProcess> spawn_process(const SpawnRequest& request, const LogFile& log) {
  std::vector<std::string> env = apply_env_changes(environment_entries(), request.env);

  std::vector<std::string> argv_text;
  // The child changes folder before it starts the program, so a relative path would
  // be looked up in the wrong place.
  std::error_code ec;
  std::filesystem::path program = std::filesystem::absolute(request.program, ec);
  if (ec) program = request.program;
  argv_text.push_back(program.string());
  argv_text.insert(argv_text.end(), request.args.begin(), request.args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (int err = posix_spawn_file_actions_init(&actions)) return fail(system_error(err));
  int err = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (!err) err = posix_spawn_file_actions_adddup2(&actions, log.handle(), 1);
  if (!err) err = posix_spawn_file_actions_adddup2(&actions, log.handle(), 2);
  if (!err && !request.working_folder.empty())
    err = posix_spawn_file_actions_addchdir_np(&actions, request.working_folder.c_str());
  pid_t pid = -1;
  if (!err) err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (err) return fail(system_error(err));
  return ChildProcess(pid);
}

}  // namespace vexmoor::platform
