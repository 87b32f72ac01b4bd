#include "lib/task.hpp"

namespace vexmoor {

TaskLock::Hold::~Hold() {
  if (lock_) lock_->release();
}

std::optional<TaskLock::Hold> TaskLock::try_take() {
  std::lock_guard lock(mutex_);
  if (held_) return std::nullopt;
  held_ = true;
  return Hold(this);
}

TaskLock::Hold TaskLock::take() {
  std::unique_lock lock(mutex_);
  released_.wait(lock, [this] { return !held_; });
  held_ = true;
  return Hold(this);
}

bool TaskLock::held() const {
  std::lock_guard lock(mutex_);
  return held_;
}

void TaskLock::release() {
  {
    std::lock_guard lock(mutex_);
    held_ = false;
  }
  released_.notify_one();
}

void ProgressThrottle::restart(Clock::time_point now) { since_ = now; }

bool ProgressThrottle::admit(const ProgressEvent& event, Clock::time_point now) {
  if (now - since_ <= interval_) return false;
  if (last_ && *last_ == event) return false;
  last_ = event;
  since_ = now;
  return true;
}

bool ProgressThrottle::admit_last(const ProgressEvent& event) {
  if (last_ && *last_ == event) return false;
  last_ = event;
  return true;
}

Task::Task(EventSink events, Now now) : Task(std::nullopt, std::move(events), std::move(now)) {}

Task::Task(std::optional<TaskLock::Hold> hold, EventSink events, Now now)
    : hold_(std::move(hold)), events_(std::move(events)), now_(std::move(now)) {
  if (!now_) now_ = [] { return ProgressThrottle::Clock::now(); };
}

Result<Task> Task::try_start(TaskLock& lock, EventSink events, Now now) {
  auto hold = lock.try_take();
  if (!hold) return fail(std::string(kAlreadyWorking));
  return Task(std::move(hold), std::move(events), std::move(now));
}

Task Task::start_after(TaskLock& lock, EventSink events, Now now) {
  return Task(lock.take(), std::move(events), std::move(now));
}

void Task::step(const ProgressEvent& event) { send(event); }

void Task::transfer_started() { throttle_.restart(now_()); }

void Task::transfer(const ProgressEvent& event) {
  if (!finished_ && throttle_.admit(event, now_())) send(event);
}

void Task::transfer_ended(const ProgressEvent& event) {
  if (!finished_ && throttle_.admit_last(event)) send(event);
}

void Task::finish(const ProgressEvent& event) {
  send(event);
  finished_ = true;
}

void Task::notify(std::string_view event, const Json& payload) {
  if (finished_ || !events_) return;
  try {
    events_(event, payload);
  } catch (...) {
    // A failure to send an event is ignored by every sender.
  }
}

void Task::send(const ProgressEvent& event) { notify("progress", to_json(event)); }

}  // namespace vexmoor
