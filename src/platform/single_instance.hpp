#pragma once
// One launcher per user: the first start holds a per-user abstract Unix socket; a
// later start hands its arguments and working folder to it and steps aside.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vexmoor::platform {

struct Handover {
  std::vector<std::string> args;
  std::string cwd;
};

// The socket name: the application identifier and the user id.
std::string instance_name(std::string_view app_id, unsigned uid);

struct GuardOutcome;

// Becomes the running launcher, or hands `mine` to the one already running and waits
// at most `wait` for it to take them. `on_handover` runs on the guard's own thread,
// once for every later start. When the guard cannot work at all (no socket, or the
// name held by another user) the outcome has neither, and the launcher runs unguarded.
GuardOutcome acquire_instance(const std::string& name, const Handover& mine,
                              std::function<void(Handover)> on_handover,
                              std::chrono::milliseconds wait);

class InstanceGuard {
 public:
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

 private:
  friend GuardOutcome acquire_instance(const std::string&, const Handover&,
                                       std::function<void(Handover)>, std::chrono::milliseconds);
  InstanceGuard(int listen_fd, std::function<void(Handover)> on_handover);
  void serve();

  int listen_fd_;
  int wake_fd_;
  std::function<void(Handover)> on_handover_;
  std::thread thread_;
};

struct GuardOutcome {
  // Set when this process is now the running launcher; holds the name until destroyed.
  std::unique_ptr<InstanceGuard> guard;
  // Another launcher of this user took this start over: exit 0 without a window.
  bool handed_over = false;
};

}  // namespace vexmoor::platform
