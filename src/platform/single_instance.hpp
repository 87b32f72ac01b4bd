#pragma once
// One launcher per user session, and never two on one launcher home. The first start
// holds the session's meeting point (Linux: a lock and a socket in a folder only this
// user can write; Windows: a named mutex and pipe of this user's session) and a lock in
// the launcher home; a later start of the session hands its arguments and working
// folder over and steps aside, and a start that finds the home held from elsewhere
// says so and does not run.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/result.hpp"

namespace vexmoor::platform {

struct Handover {
  std::vector<std::string> args;
  std::string cwd;
};

// The one line a later start sends, and what the holder reads from it: members of the
// wrong type are left out rather than refusing the whole hand-over.
std::string handover_line(const Handover& handover);
Handover handover_of(std::string_view line);

// What a start must meet.
struct InstancePlace {
  // Names the lock, the socket, the mutex and the pipe: the application identifier.
  std::string name;
  // Linux: this user session's folder for the lock and the socket (session_folder);
  // empty: no session guard. Windows keeps its sessions apart itself and ignores it.
  std::filesystem::path session;
  // The launcher home in use; empty: no home lock.
  std::filesystem::path home;
};

// In the session folder: `name` with these endings. In the launcher home: kHomeLock.
inline constexpr std::string_view kLockSuffix = ".lock";
inline constexpr std::string_view kSocketSuffix = ".socket";
inline constexpr std::string_view kHomeLock = "launcher.lock";

// Linux: $XDG_RUNTIME_DIR when it is an absolute folder of this user's that nobody else
// may write; otherwise the folder "run" of `fallback_home` (the default launcher home),
// made if missing and held to this user alone. Fails with the reason when neither is
// safe. Windows: an empty path, always.
Result<std::filesystem::path> session_folder(const std::filesystem::path& fallback_home);

// The name of the Windows mutex and pipe: the application identifier, the user's SID and
// (for the pipe) the session id. Exposed for tests; Linux has no use for it.
std::string instance_name(std::string_view app_id, std::string_view user_sid);

// The sentences of a start that must not run.
inline constexpr std::string_view kHomeInUse =
    "Vexmoor is already running on this launcher home in another session. Close it there, "
    "then start Vexmoor again.";
inline constexpr std::string_view kNoAnswer =
    "Vexmoor is already running but does not answer. Close it, then start Vexmoor again.";

struct GuardOutcome;

// Becomes the running launcher, or hands `mine` to the one already running in this
// session and waits at most `wait` for it to take them. `on_handover` runs on the
// guard's own thread, once for every later start. What cannot be made safe (no session
// folder, a home that cannot hold a lock) is left unguarded, the rest still holds.
GuardOutcome acquire_instance(const InstancePlace& place, const Handover& mine,
                              std::function<void(Handover)> on_handover,
                              std::chrono::milliseconds wait);

class InstanceGuard {
 public:
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

 private:
  friend GuardOutcome acquire_instance(const InstancePlace&, const Handover&,
                                       std::function<void(Handover)>, std::chrono::milliseconds);
  void serve();
#if defined(_WIN32)
  InstanceGuard(void* mutex, void* pipe, void* home_lock,
                std::function<void(Handover)> on_handover);
  void* mutex_;
  void* pipe_;
  void* home_lock_;
  void* stop_;
#else
  struct Held {
    int folder = -1;     // the session folder, as checked
    int lock = -1;       // the session's lock file, locked
    int listen = -1;     // the socket later starts reach
    int home_lock = -1;  // the launcher home's lock file, locked
    std::string socket_name;
  };
  InstanceGuard(Held held, std::function<void(Handover)> on_handover);
  Held held_;
  int wake_fd_;
#endif
  std::function<void(Handover)> on_handover_;
  std::thread thread_;
};

struct GuardOutcome {
  // Set when this process is now the running launcher; holds what it took until destroyed.
  std::unique_ptr<InstanceGuard> guard;
  // Another launcher of this session took this start over: exit 0 without a window.
  bool handed_over = false;
  // Not empty when this start must not run: the sentence for the player.
  std::string refusal;
};

}  // namespace vexmoor::platform
