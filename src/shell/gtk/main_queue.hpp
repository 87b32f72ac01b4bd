#pragma once
// The one hop to the GTK main thread. Every answer, event and window action from
// any thread goes through `post`, so what one sender posts runs in the order posted.

#include <deque>
#include <functional>
#include <mutex>

namespace vexmoor::shell {

class MainQueue {
 public:
  MainQueue() = default;
  ~MainQueue();
  MainQueue(const MainQueue&) = delete;
  MainQueue& operator=(const MainQueue&) = delete;

  // Callable from any thread; `job` runs later on the thread of the default main context.
  void post(std::function<void()> job);

  // Runs nothing more; jobs posted afterwards are dropped.
  void close();

 private:
  static int drain(void* self);

  std::mutex mutex_;
  std::deque<std::function<void()>> jobs_;
  unsigned source_ = 0;  // the idle source waiting to drain, 0 when none
  bool closed_ = false;
};

}  // namespace vexmoor::shell
