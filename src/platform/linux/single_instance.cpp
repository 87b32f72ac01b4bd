#include "platform/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/linux/private_folder.hpp"

namespace vexmoor::platform {
namespace {

using Clock = std::chrono::steady_clock;
using linux_fs::UniqueFd;

// How long a running launcher gives one later start to send its message.
constexpr std::chrono::milliseconds kReadLimit{5000};
constexpr size_t kMessageLimit = 256 * 1024;
// A launcher on its way out lets go of its home moments after its session.
constexpr std::chrono::milliseconds kHomeGrace{1000};
constexpr useconds_t kRetryPause = 50 * 1000;

// The socket by way of the folder already opened and checked, so that nothing done to
// the path afterwards redirects it; the path itself where /proc is missing.
socklen_t socket_address(int folder, const std::filesystem::path& folder_path,
                         const std::string& name, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  std::string path = "/proc/self/fd/" + std::to_string(folder) + "/" + name;
  if (::access("/proc/self/fd", X_OK) != 0) path = (folder_path / name).string();
  if (path.size() >= sizeof addr.sun_path) return 0;
  std::memcpy(addr.sun_path, path.data(), path.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
}

bool peer_is_same_user(int fd) {
  ucred cred{};
  socklen_t size = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return false;
  return cred.uid == geteuid();
}

int remaining_ms(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(0, left.count()));
}

enum class Read { line, silent, hung_up };

// Reads up to the first newline, within the deadline.
Read read_line(int fd, std::string& out, Clock::time_point deadline) {
  char buf[4096];
  while (out.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, remaining_ms(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return Read::silent;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Read::hung_up;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > kMessageLimit) return Read::hung_up;
  }
  out.resize(out.find('\n'));
  return Read::line;
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Sends our start to the launcher that holds the session's lock. True also when it stays
// silent past the wait: a launcher runs either way and we must not open a second. False
// when nothing listens yet (it is starting) or it hangs up without taking it (it is on its
// way out): the start then tries the lock again.
bool hand_over(int folder, const std::filesystem::path& folder_path, const std::string& socket_name,
               const Handover& mine, Clock::time_point deadline) {
  sockaddr_un addr;
  const socklen_t len = socket_address(folder, folder_path, socket_name, addr);
  if (len == 0) return false;
  UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return false;
  if (connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), len) != 0) return false;
  if (!peer_is_same_user(fd.get())) return false;
  std::string reply;
  const Read answer = write_all(fd.get(), handover_line(mine))
                          ? read_line(fd.get(), reply, deadline)
                          : Read::hung_up;
  return answer != Read::hung_up;
}

// Called with the session's lock held: a socket file still there is a crashed
// launcher's, and nobody else may bind here meanwhile.
UniqueFd listen_on(int folder, const std::filesystem::path& folder_path,
                   const std::string& socket_name) {
  sockaddr_un addr;
  const socklen_t len = socket_address(folder, folder_path, socket_name, addr);
  if (len == 0) return {};
  ::unlinkat(folder, socket_name.c_str(), 0);
  UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd || bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
      listen(fd.get(), 8) != 0)
    return {};
  return fd;
}

enum class Lock { taken, held_elsewhere, impossible };

Lock try_lock(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::taken;
    if (errno == EINTR) continue;
    return errno == EWOULDBLOCK ? Lock::held_elsewhere : Lock::impossible;
  }
}

}  // namespace

Result<std::filesystem::path> session_folder(const std::filesystem::path& fallback_home) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
    UniqueFd folder = linux_fs::open_folder(runtime);
    if (folder && linux_fs::ours_alone(folder.get())) return std::filesystem::path(runtime);
  }
  const auto fallback = fallback_home / "run";
  if (auto made = linux_fs::make_private_folder(fallback); !made) return fail(made.error());
  return fallback;
}

std::string instance_name(std::string_view app_id, std::string_view user_sid) {
  return std::string(app_id) + "." + std::string(user_sid);
}

GuardOutcome acquire_instance(const InstancePlace& place, const Handover& mine,
                              std::function<void(Handover)> on_handover,
                              std::chrono::milliseconds wait) {
  const auto deadline = Clock::now() + wait;
  const std::string lock_name = place.name + std::string(kLockSuffix);
  const std::string socket_name = place.name + std::string(kSocketSuffix);

  // The session: a folder that is this user's alone, checked once and then used only
  // through its descriptor.
  UniqueFd folder;
  if (!place.session.empty()) {
    folder = linux_fs::open_folder(place.session);
    if (folder && !linux_fs::ours_alone(folder.get())) folder.reset();
  }
  UniqueFd lock = folder ? linux_fs::open_lock_file(folder.get(), lock_name) : UniqueFd();
  while (lock) {
    const Lock got = try_lock(lock.get());
    if (got == Lock::taken) break;
    if (got == Lock::impossible) {
      lock.reset();
      break;
    }
    // Two starts at once: the loser may find the winner not yet listening; a launcher on
    // its way out holds the lock until its last moment. Keep trying for the wait.
    if (hand_over(folder.get(), place.session, socket_name, mine, deadline))
      return {nullptr, true, {}};
    if (Clock::now() >= deadline) return {nullptr, false, std::string(kNoAnswer)};
    usleep(kRetryPause);
  }

  // The home, whatever session the launcher on it runs in.
  UniqueFd home;
  if (!place.home.empty()) {
    UniqueFd home_folder = linux_fs::open_folder(place.home);
    if (home_folder) home = linux_fs::open_lock_file(home_folder.get(), std::string(kHomeLock));
  }
  const auto home_until = std::min(deadline, Clock::now() + kHomeGrace);
  while (home) {
    const Lock got = try_lock(home.get());
    if (got == Lock::taken) break;
    if (got == Lock::impossible) {
      home.reset();
      break;
    }
    if (Clock::now() >= home_until) return {nullptr, false, std::string(kHomeInUse)};
    usleep(kRetryPause);
  }

  if (!lock && !home) return {};  // nothing could be made safe: the launcher runs unguarded
  InstanceGuard::Held held;
  if (lock) {
    held.listen = listen_on(folder.get(), place.session, socket_name).release();
    held.lock = lock.release();
    held.folder = folder.release();
    held.socket_name = socket_name;
  }
  held.home_lock = home.release();
  GuardOutcome out;
  out.guard.reset(new InstanceGuard(std::move(held), std::move(on_handover)));
  return out;
}

InstanceGuard::InstanceGuard(Held held, std::function<void(Handover)> on_handover)
    : held_(std::move(held)),
      wake_fd_(eventfd(0, EFD_CLOEXEC)),
      on_handover_(std::move(on_handover)) {
  if (held_.listen >= 0 && wake_fd_ >= 0) thread_ = std::thread([this] { serve(); });
}

InstanceGuard::~InstanceGuard() {
  uint64_t one = 1;
  if (thread_.joinable()) {
    if (write(wake_fd_, &one, sizeof one) < 0) std::perror("instance guard");
    thread_.join();
  }
  if (held_.listen >= 0) {
    close(held_.listen);
    // Still under the lock: nobody else has bound the name meanwhile.
    ::unlinkat(held_.folder, held_.socket_name.c_str(), 0);
  }
  for (int fd : {held_.lock, held_.folder, held_.home_lock, wake_fd_})
    if (fd >= 0) close(fd);
}

void InstanceGuard::serve() {
  for (;;) {
    pollfd fds[2] = {{held_.listen, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    UniqueFd fd(accept4(held_.listen, nullptr, nullptr, SOCK_CLOEXEC));
    if (!fd) continue;
    std::string line;
    if (!peer_is_same_user(fd.get()) ||
        read_line(fd.get(), line, Clock::now() + kReadLimit) != Read::line)
      continue;
    if (on_handover_) on_handover_(handover_of(line));
    write_all(fd.get(), "ok\n");
  }
}

}  // namespace vexmoor::platform
