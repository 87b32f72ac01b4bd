#pragma once
// The loopback listener that the browser comes back to, and the wait for it.

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vexmoor::discord {

inline constexpr std::chrono::seconds kRedirectDeadline{300};

// A non-blocking TCP listener on 127.0.0.1, closed when it goes out of scope.
class Listener {
 public:
  // Fails with the sentence the player sees.
  static Result<Listener> open(uint16_t port);
  Listener(Listener&& other) noexcept;
  Listener& operator=(Listener&&) = delete;
  ~Listener();
  int fd() const { return fd_; }

 private:
  explicit Listener(int fd) : fd_(fd) {}
  int fd_ = -1;
};

struct WaitPlan {
  std::string expected_path;
  std::string state;
  std::chrono::steady_clock::duration deadline = kRedirectDeadline;
};

// Serves the browser until it comes back on the expected path, then answers the
// authorisation code or why there is none. Blocks; closes the listener when it ends.
Result<std::string> wait_for_redirect(Listener listener, const WaitPlan& plan,
                                      const std::atomic<bool>& cancel);

// The whole answer written for a request on the expected path.
std::string page_answer(std::string_view message);

}  // namespace vexmoor::discord
