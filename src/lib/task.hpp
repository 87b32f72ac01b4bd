#pragma once
// One task model for the long commands (client update, play, Discord sign-in, the
// launcher's own update): the lock that keeps one run of a kind of work at a time, the
// throttle on transfer progress, and a final event that is sent at most once.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

#include "base/result.hpp"
#include "lib/progress.hpp"

namespace vexmoor {

inline constexpr std::string_view kAlreadyWorking = "Already working.";
inline constexpr std::chrono::milliseconds kProgressInterval{100};

// Held by one run of one kind of work. Released when the hold goes, on whatever
// thread that is, so it is no std::mutex.
class TaskLock {
 public:
  class Hold {
   public:
    explicit Hold(TaskLock* lock) : lock_(lock) {}
    Hold(Hold&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}
    Hold& operator=(Hold&&) = delete;
    ~Hold();

   private:
    TaskLock* lock_;
  };

  // Nothing when another run holds it: the caller is turned away at once.
  std::optional<Hold> try_take();
  // Waits for the run that holds it to end.
  Hold take();
  bool held() const;

 private:
  void release();

  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool held_ = false;
};

// Which transfer reports reach the page: only one that differs from the last one
// sent, and only once more than the interval has passed since the transfer began or
// since the last report.
class ProgressThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ProgressThrottle(std::chrono::milliseconds interval = kProgressInterval)
      : interval_(interval) {}

  // A transfer begins: the interval counts from `now`.
  void restart(Clock::time_point now);
  // True when `event` goes out now; it then counts as the last one sent.
  bool admit(const ProgressEvent& event, Clock::time_point now);
  // A transfer's last report goes out whatever the time, unless it is the one just sent.
  bool admit_last(const ProgressEvent& event);

 private:
  std::chrono::milliseconds interval_;
  Clock::time_point since_{};
  std::optional<ProgressEvent> last_;
};

// One run of a long command. Its events go out in the order the work makes them; after
// the final event nothing more is sent.
class Task {
 public:
  using Now = std::function<ProgressThrottle::Clock::time_point()>;

  // Work that no lock of ours guards.
  explicit Task(EventSink events, Now now = {});
  // Takes `lock` without waiting. When it is held: "Already working.", and no event.
  static Result<Task> try_start(TaskLock& lock, EventSink events, Now now = {});
  // Waits for `lock` first.
  static Task start_after(TaskLock& lock, EventSink events, Now now = {});

  Task(Task&&) = default;
  Task& operator=(Task&&) = delete;

  // A step of the work ("manifest", "extract", ...): sent at once.
  void step(const ProgressEvent& event);
  // A transfer's body begins to arrive.
  void transfer_started();
  // How far a transfer has come: sent as the throttle allows.
  void transfer(const ProgressEvent& event);
  // The last report of a transfer: sent whatever the time, so the page sees where it
  // ended (unless the throttle just sent that very report).
  void transfer_ended(const ProgressEvent& event);
  // The work's final report ("done", "error", "install"): sent once; later ones are dropped.
  void finish(const ProgressEvent& event);
  // An event of another name ("signin-opened").
  void notify(std::string_view event, const Json& payload);

  bool finished() const { return finished_; }

 private:
  Task(std::optional<TaskLock::Hold> hold, EventSink events, Now now);
  void send(const ProgressEvent& event);

  std::optional<TaskLock::Hold> hold_;
  EventSink events_;
  Now now_;
  ProgressThrottle throttle_;
  bool finished_ = false;
};

}  // namespace vexmoor
