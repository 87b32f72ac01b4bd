#include "shell/gtk/main_queue.hpp"

#include <glib.h>

namespace vexmoor::shell {

MainQueue::~MainQueue() { close(); }

void MainQueue::post(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  if (closed_) return;
  jobs_.push_back(std::move(job));
  // One idle source drains the whole queue in order; GLib's own ordering between
  // separate sources is not something to lean on.
  if (source_ == 0) source_ = g_idle_add_full(G_PRIORITY_DEFAULT, &MainQueue::drain, this, nullptr);
}

void MainQueue::close() {
  std::deque<std::function<void()>> dropped;
  std::lock_guard lock(mutex_);
  closed_ = true;
  dropped.swap(jobs_);
  if (source_ != 0) g_source_remove(source_);
  source_ = 0;
}

int MainQueue::drain(void* self) {
  auto* queue = static_cast<MainQueue*>(self);
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(queue->mutex_);
    batch.swap(queue->jobs_);
    queue->source_ = 0;
  }
  // Jobs may post more; those land in a fresh batch behind this one.
  for (auto& job : batch) job();
  return G_SOURCE_REMOVE;
}

}  // namespace vexmoor::shell
